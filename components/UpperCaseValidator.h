#pragma once

#include "store/TextUtils.h"

#include <QValidator>

// Turns every letter typed into a box into a capital, leaving the text's length (and so the
// cursor) as typed.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        input = raisedInPlace(input);
        return Acceptable;
    }
};
