// The Data records of panels whose screens are still to come. The match hands them
// over when it opens those panels; a driver without a screen (the headless runs, the
// tests) presses the panel's buttons by calling the record's callbacks, reached
// through GUIManagerBase::LastData.
#pragma once

#include <functional>
#include <string>

namespace gb {

struct TryAndOffer {
    enum class PopupType : int { Try = 0, Offer = 1 };
    struct Data {
        TryAndOffer::PopupType PopupType = TryAndOffer::PopupType::Try;
        std::string FishId;
        std::function<void()> OnClose;
        std::function<void()> OnTry;
        std::function<void()> OnUnlock;
    };
};


}  // namespace gb
