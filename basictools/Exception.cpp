/*
 * Composes the exception text once on construction, a null file as empty, so what() only returns
 * it.
 */
#include "basictools/Exception.h"

namespace Kelvora
{
CException::CException(const std::string& message, const char* file, int line)
    : mMessage(message + "(" + (file != nullptr ? file : "") + ":" + std::to_string(line) + ")")
{
}

const char* CException::what() const noexcept
{
    return mMessage.c_str();
}
} // namespace Kelvora
