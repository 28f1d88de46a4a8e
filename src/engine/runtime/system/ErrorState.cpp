/*
 * Stores the message handler and reports input as unused without asking any children.
 */
#include "engine/runtime/system/ErrorState.h"

#include <utility>

namespace vek {

ErrorState::ErrorState(System::MessageHandler sendMessage) : m_sendMessage(std::move(sendMessage)) {}

bool ErrorState::HandleInput(UserInput&)
{
    return false;
}

} // namespace vek
