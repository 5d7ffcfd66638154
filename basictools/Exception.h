#pragma once

#include <exception>
#include <string>

namespace Kelvora
{
// The system's one exception type; its text is the message followed by "(file:line)".
class CException : public std::exception
{
public:
    CException(const std::string& message, const char* file, int line);

    const char* what() const noexcept override;

private:
    std::string mMessage;
};
} // namespace Kelvora

using Kelvora::CException;

#define THROW_EXCEPTION(message) throw Kelvora::CException((message), __FILE__, __LINE__)
