#pragma once

#include <cstddef>
#include <map>
#include <string>

// The state of one evaluation: the text (not copied) and a position that only moves forward.
struct SExpressionState
{
    explicit SExpressionState(const std::string& text) : mText(text) {}

    char mEnd = '$';
    const std::string& mText;
    size_t mPosition = 0;
    // Guards the stack against deeply nested parentheses and long chains of signs.
    int mDepth = 0;
};

// Arithmetic over decimal numbers and named constants: "+", "-", "*", "/", "%" (floating
// remainder), "\" (floor of the quotient), "M" (larger), "m" (smaller), unary signs and
// parentheses. A constant is recognised where the rest of the text starts with its name,
// trying the names in key order. Syntax errors throw CException.
double evaluate(SExpressionState& state, const std::map<std::string, double>& constants);
double evaluate(const std::string& text, const std::map<std::string, double>& constants);
