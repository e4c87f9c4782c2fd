#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>

// Runs work on a thread of its own while the calling thread goes on serving its events, as a
// modal dialog does, and gives back what work returned or throws what it threw.
template<typename Work> auto inBackground(Work&& work)
{
    using Result = std::invoke_result_t<Work&>;
    using Held = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    QEventLoop loop;
    std::exception_ptr error;
    std::optional<Held> result;
    std::thread worker([&] {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                result = true;
            } else {
                result = work();
            }
        } catch (...) {
            error = std::current_exception();
        }
        // Queued, so that the loop ends even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}
