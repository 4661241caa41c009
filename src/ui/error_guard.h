#pragma once

#include <exception>
#include <functional>

#include "user_prompts.h"

namespace nelvo {

// Shows the "Error" box for an error that ended a handler; never throws.
void showErrorBox(UserPrompts& prompts, const std::exception& error) noexcept;

// Runs handler; an exception escaping it is shown in the "Error" box and the
// viewer goes on. Every handler of the window runs through here, so no
// exception ever crosses Qt's event loop.
void runGuarded(UserPrompts& prompts, const std::function<void()>& handler) noexcept;

}  // namespace nelvo
