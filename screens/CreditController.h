#pragma once
// The credits of the ending: groups read from the master data, each a title (a role) resting on the top
// line while its names pass on the second line, one by one or as one long line crossing the screen; then
// the title leaves and the next group comes. Three scroll views carry the lines; their end-of-move
// callbacks drive every move.
#include <functional>
#include <vector>

#include "core/TextRows.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ScrollCredit;
class ScrollCreditPattern2;

class CreditController : public eng::Component {
public:
    /// The last group has started (or, with a single group, its title has left).
    bool IsComplete() const { return isComplete; }
    eng::Handle<ScrollCredit> creditScroll;
    eng::Handle<ScrollCredit> nameScroll;
    eng::Handle<ScrollCreditPattern2> nameScrollPattern2;
    std::vector<std::vector<CreditEntity>> creditList;
    int typeIndex = 0;
    int nameIndex = 0;

    /// Loads the groups and prepares the lines without moving them.
    void Init();
    /// Starts the credits; completeAction is told once, when they are complete.
    void StartEndRoll(std::function<void()> completeAction);

    void creditScrollEnd();
    void nameScrollEnd();
    void nameScrollEndPattern2();

    static void Fields(eng::Schema<CreditController>& s);

private:
    eng::Routine waitStart();
    const CreditEntity* entry() const;
    void complete();
    void startNames(const CreditEntity& first);
    bool isComplete = false;
    std::function<void()> completeAction;
};
