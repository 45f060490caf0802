/*
 * Plays the credits as groups, each with a title line and its names, on two or three scrolling
 * lines. Init loads the groups, connects the lines' end callbacks and sets the first texts;
 * StartEndRoll has to follow it and starts the movement after a pause. From there the callbacks
 * drive everything: typeIndex and nameIndex mark the current credit, names advance within a group,
 * and the title's exit moves on to the next group. The completion action runs at most once.
 */
#include "screens/CreditController.h"

#include <algorithm>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "engine/core/Log.h"
#include "screens/ScrollCredit.h"

ENG_REGISTER_COMPONENT(CreditController);

namespace {

void playEffect(ScrollCredit* line) {
    // A line without an animator is skipped, and an effect already playing is not restarted.
    if (eng::Animator* anime = line ? line->Anime.Get() : nullptr)
        if (!AnimatorUtil::IsPlay(*anime, "Effect")) AnimatorUtil::Play(*anime, "Effect");
}

void setTargetScale(ScrollCredit* line, float scale) {
    if (eng::Transform* target = line ? line->ScrollTarget.Get() : nullptr)
        target->SetLocalScale({scale, scale, scale});
}

}  // namespace

void CreditController::Fields(eng::Schema<CreditController>& s) {
    s("creditScroll", &CreditController::creditScroll);
    s("nameScroll", &CreditController::nameScroll);
    s("nameScrollPattern2", &CreditController::nameScrollPattern2);
}

// The credit at the two indices, or nullptr when either is out of range, which includes an empty
// list.
const CreditEntity* CreditController::entry() const {
    if (typeIndex < 0 || typeIndex >= static_cast<int>(creditList.size())) return nullptr;
    const auto& group = creditList[static_cast<size_t>(typeIndex)];
    if (nameIndex < 0 || nameIndex >= static_cast<int>(group.size())) return nullptr;
    return &group[static_cast<size_t>(nameIndex)];
}

void CreditController::Init() {
    creditList.clear();
    // Empty groups are dropped, so front() on a later group is valid and index 0 has a name.
    if (AppData* app = AppData::Instance())
        for (auto& [type, group] : app->Db().GetCredit())
            if (!group.empty()) creditList.push_back(group);
    typeIndex = nameIndex = 0;
    ScrollCredit* title = creditScroll.Get();
    ScrollCredit* name = nameScroll.Get();
    ScrollCreditPattern2* crossing = nameScrollPattern2.Get();
    if (title) title->SetTargetPos(1);
    if (name) name->SetTargetPos(1);
    // The callbacks hold a handle instead of this, so one that fires after the controller is gone
    // does nothing.
    eng::Handle<CreditController> self(this);
    if (title)
        title->OnEndScroll = [self] {
            if (CreditController* c = self.Get()) c->creditScrollEnd();
        };
    if (name)
        name->OnEndScroll = [self] {
            if (CreditController* c = self.Get()) c->nameScrollEnd();
        };
    if (crossing)
        crossing->OnEndScroll = [self] {
            if (CreditController* c = self.Get()) c->nameScrollEndPattern2();
        };
    const CreditEntity* first = entry();
    if (!first) {
        eng::LogWarning("credits: m_credit_name holds no credit");
        return;
    }
    if (title) title->Init(first->TypeName.value_or(""), false);
    if (first->DisplayType == 2) {
        if (crossing) {
            // DisplayTime serves as the Speed of the crossing line, but as a Delay on the plain
            // name line.
            crossing->Speed = static_cast<float>(first->DisplayTime);
            crossing->Init(first->CreditName.value_or(""), false);
        }
    } else if (name) {
        name->Init(first->CreditName.value_or(""), false);
    }
}

void CreditController::StartEndRoll(std::function<void()> action) {
    // Stored before the coroutine starts, since waitStart itself completes when there are no
    // credits.
    completeAction = std::move(action);
    // Scale 0 keeps the lines invisible during the pause; waitStart sets it back to 1 once
    // scrolling has been started.
    setTargetScale(creditScroll.Get(), 0);
    setTargetScale(nameScroll.Get(), 0);
    StartCoroutine(waitStart());
}

eng::Routine CreditController::waitStart() {
    co_await eng::Wait::Seconds(2);
    // Looked up after the wait, so it reflects the list as it is then.
    const CreditEntity* first = entry();
    if (!first) {
        complete();  // nothing to show: the ending goes on without credits
        co_return;
    }
    if (ScrollCredit* title = creditScroll.Get()) title->Scroll(true);
    if (first->DisplayType == 2) {
        if (ScrollCreditPattern2* crossing = nameScrollPattern2.Get()) crossing->Scroll(true);
    } else if (ScrollCredit* name = nameScroll.Get()) {
        name->Scroll(true);
    }
    setTargetScale(creditScroll.Get(), 1);
    setTargetScale(nameScroll.Get(), 1);
}

void CreditController::complete() {
    // Completion is reached twice with several groups: when the last one begins and again when its
    // title leaves. The second call ends here.
    if (isComplete) return;
    isComplete = true;
    if (completeAction) completeAction();
}

// Puts a new group's first name on the line its DisplayType selects. The caller has already moved
// both indices to that group.
void CreditController::startNames(const CreditEntity& first) {
    if (first.DisplayType == 1) {
        if (ScrollCredit* name = nameScroll.Get()) name->Init(first.CreditName.value_or(""), true);
    } else if (ScrollCreditPattern2* crossing = nameScrollPattern2.Get()) {
        crossing->Speed = static_cast<float>(first.DisplayTime);
        crossing->Init(first.CreditName.value_or(""), true);
    }
}

void CreditController::creditScrollEnd() {
    ScrollCredit* title = creditScroll.Get();
    if (!title) return;
    // Index 1 is the stop where the title shows its effect. A plain group's title then waits there
    // until nameScrollEnd sends it on after the last name.
    if (title->Index() == 1) {
        playEffect(title);
        const CreditEntity* current = entry();
        if (current && current->DisplayType == 2) {
            // The title leaves as the crossing line is about to end; a line shorter than that leaves at once.
            title->Delay = std::max(0.0f, static_cast<float>(current->DisplayTime) - 2000.0f);
            title->Scroll(true);
        }
    } else if (title->Index() == 2) {
        // On the last group typeIndex is left alone, so it stays a valid index.
        if (typeIndex + 1 >= static_cast<int>(creditList.size())) {
            title->StopAnimation();
            eng::LogDebug("complete in Credit");
            complete();  // a single group completes only here
            return;
        }
        ++typeIndex;
        // Reset together with typeIndex; an old nameIndex could lie past the end of the new group.
        nameIndex = 0;
        // Replaces the delay set for the previous title's exit.
        title->Delay = 1000;
        const CreditEntity& first = creditList[static_cast<size_t>(typeIndex)].front();
        title->Init(first.TypeName.value_or(""), true);
        startNames(first);
        // Reports completion while the last group is still scrolling: with three groups, as
        // typeIndex becomes 2.
        if (typeIndex + 1 == static_cast<int>(creditList.size())) complete();
    }
}

void CreditController::nameScrollEnd() {
    ScrollCredit* name = nameScroll.Get();
    const CreditEntity* current = entry();
    // A non-null entry also proves typeIndex valid for the lookup below.
    if (!name || !current) return;
    const auto& group = creditList[static_cast<size_t>(typeIndex)];
    if (name->Index() == 1) {
        playEffect(name);
        name->Delay = static_cast<float>(current->DisplayTime);
        name->Scroll(true);
        // After the last name the title gets the same delay and leaves too. Its end callback is
        // what starts the next group, so without this the roll would stop here.
        if (nameIndex + 1 >= static_cast<int>(group.size()))
            if (ScrollCredit* title = creditScroll.Get()) {
                title->Delay = static_cast<float>(current->DisplayTime);
                title->Scroll(true);
            }
    } else if (name->Index() == 2) {
        // Restores the delay that the stop above replaced with DisplayTime, before the next name
        // starts. After the last name nothing more is started here.
        name->Delay = 1000;
        if (nameIndex + 1 < static_cast<int>(group.size())) {
            ++nameIndex;
            name->Init(group[static_cast<size_t>(nameIndex)].CreditName.value_or(""), true);
        }
    }
}

// A crossing name has no stop in the middle, so each end leads straight to the next name. After
// the last one nothing happens here, because creditScrollEnd has sent the title off by its own
// delay.
void CreditController::nameScrollEndPattern2() {
    ScrollCreditPattern2* crossing = nameScrollPattern2.Get();
    if (!crossing || typeIndex >= static_cast<int>(creditList.size())) return;
    const auto& group = creditList[static_cast<size_t>(typeIndex)];
    if (nameIndex + 1 < static_cast<int>(group.size())) {
        ++nameIndex;
        crossing->Speed = static_cast<float>(group[static_cast<size_t>(nameIndex)].DisplayTime);
        crossing->Init(group[static_cast<size_t>(nameIndex)].CreditName.value_or(""), true);
    }
}
