#pragma once

#include "engine/runtime/popups/AbstractPopup.h"
#include "engine/runtime/popups/BasicPopup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The process-wide popup stack, newest first. Each show operation puts a new popup at the front and returns
// it; the caller connects to its ClosedEvent. Delays are in seconds, -1 for none. Main thread only.
namespace vek {

std::shared_ptr<BasicPopup> ShowPopupMessage(const std::string& title, const std::string& text,
                                             float confirmDelay);
// One button labelled "ok".
std::shared_ptr<BasicPopup> ShowPopupOk(const std::string& title, const std::string& text,
                                        float confirmDelay);
std::shared_ptr<BasicPopup> ShowPopupOneButton(const std::string& title, const std::string& text,
                                               const std::string& label, float confirmDelay);
// "yes" (result 1) and "no" (result 0).
std::shared_ptr<BasicPopup> ShowPopupYesNo(const std::string& title, const std::string& text,
                                           int32_t focusedButton, float confirmDelay);
// The first label reports 1, the second 0.
std::shared_ptr<BasicPopup> ShowPopupTwoButtons(const std::string& title, const std::string& text,
                                                const std::string& firstLabel, const std::string& secondLabel,
                                                int32_t focusedButton, float confirmDelay);

// Removes the newest entry holding the popup; nothing when it is not on the stack.
void RemovePopup(const std::shared_ptr<AbstractPopup>& popup);
bool HasPopup();
const std::vector<std::shared_ptr<AbstractPopup>>& GetPopupStack();

} // namespace vek
