#pragma once

namespace WrapperLib
{
class BaseController;

// Carries the requests that reach the controller on other threads to the message thread.
// Created by initialize, owned by the controller.
class BaseControllerMessageListener
{
public:
    explicit BaseControllerMessageListener(BaseController& controller) : mController(controller) {}
    virtual ~BaseControllerMessageListener() = default;
    BaseControllerMessageListener(const BaseControllerMessageListener&) = delete;
    BaseControllerMessageListener& operator=(const BaseControllerMessageListener&) = delete;

    BaseController& GetController() const { return mController; }

private:
    BaseController& mController;
};
} // namespace WrapperLib
