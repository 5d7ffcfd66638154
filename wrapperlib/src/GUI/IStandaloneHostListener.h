#pragma once

namespace WrapperLib
{
// Receives the events of the maker's stand-alone host application.
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
};
} // namespace WrapperLib
