# Compiler warnings, Qt strictness macros and sanitizers, set once for every target.
add_library(trevalia_common INTERFACE)
target_compile_options(trevalia_common INTERFACE
    -Wall -Wextra -Wpedantic -Wundef -Wformat=2 -Wnon-virtual-dtor
    -Woverloaded-virtual -Wold-style-cast -Wshadow -Werror=return-type)
target_compile_definitions(trevalia_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)

if(TREVALIA_WERROR)
    target_compile_options(trevalia_common INTERFACE -Werror)
endif()

if(TREVALIA_SANITIZE)
    target_compile_options(trevalia_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(trevalia_common INTERFACE -fsanitize=address,undefined)
endif()

# A library's headers are reached as "<folder>/Header.h" only by the targets that link it: each
# folder gets an include root of its own in the build tree, holding just a link to the folder.
function(trevalia_headers target)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(root ${PROJECT_BINARY_DIR}/headers/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} COPY_ON_ERROR SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Targets below the windows: a Qt Widgets header included there stops the build, and
# trevalia_check_no_widgets() refuses a link to Qt Widgets anywhere beneath them.
set_property(GLOBAL PROPERTY TREVALIA_WITHOUT_WIDGETS)
function(trevalia_without_widgets target)
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no-widgets)
    set_property(GLOBAL APPEND PROPERTY TREVALIA_WITHOUT_WIDGETS ${target})
endfunction()

function(trevalia_links_widgets target result)
    set(${result} FALSE PARENT_SCOPE)
    if(target STREQUAL "Qt6::Widgets")
        set(${result} TRUE PARENT_SCOPE)
        return()
    endif()
    if(NOT TARGET ${target} OR target MATCHES "^Qt6::")
        return()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries interface)
        if(library AND NOT library MATCHES "NOTFOUND$")
            trevalia_links_widgets(${library} found)
            if(found)
                set(${result} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
endfunction()

function(trevalia_check_no_widgets)
    get_property(targets GLOBAL PROPERTY TREVALIA_WITHOUT_WIDGETS)
    foreach(target IN LISTS targets)
        trevalia_links_widgets(${target} found)
        if(found)
            message(FATAL_ERROR "${target} sits below the windows but links Qt Widgets")
        endif()
    endforeach()
endfunction()
