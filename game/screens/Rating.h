// The rating prompt (GUI_RatingHandler), opened by the home screen when it is due,
// never on the visit straight after a lost match (GameService::LastMatchOutcome).
//
// Schedule (IsShowRate), with L the profile's Level, stored under "IS_RATED" (1 once
// rated) and "CUR_RATE_STEP" (0 at first): never again once rated or past step 3;
// step 0 is due at once, step 1 once L >= 4, step 2 once L >= 6, step 3 once L >= 8
// (which also counts as rated); each due answer moves the step on. So the prompt shows
// at most four times. Both values are read from the store at each use (the store keeps
// them in memory), so a new run or a new store never sees a stale copy; setting one
// writes the key and flushes.
//
// The prompt: five stars, none lit and Rate disabled at first; a star lights itself and
// those before it and enables Rate. Rate sends "rating" with "star" = the stars, sets
// IsRated and hides; five stars also ask for the store review (RatingService). Close
// (and the back key) hides and stores nothing, so the schedule goes on.
#pragma once

#include <array>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class Rating : public GUIBase {
public:
    static constexpr int kStars = 5;
    /// Each star's button with its two children "active" and "inactive".
    std::array<eng::Ref<eng::Button>, kStars> StarGroup;
    eng::Ref<eng::Button> rateButton, closeButton;
    int curStar = 0;

    static bool IsRated();
    static void IsRated(bool value);
    static int CurRateStep();
    static void CurRateStep(int value);
    /// Whether the prompt is due now; a due answer advances the schedule.
    static bool IsShowRate();

    bool Show(GUIParameters parameters) override;
    void OnBackKeyAndroid() override { OnCloseClicked(); }
    void OnStarClicked(int index);
    void OnRateClicked();
    void OnCloseClicked() { Hide({}); }
    /// Whether star `index` shows its "active" child.
    bool IsStarLit(int index) const;

    static eng::GameObject* Build(eng::GameObject& parent);
    static GUIHandlerBase* Register(GUIManagerBase& gui);

private:
    void LightStars(int upTo);
};

}  // namespace gb
