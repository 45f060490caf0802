#pragma once
// The ending's parade of enemy figures as the ending sees it. The parade itself lives with the enemies
// (a higher layer); a component there implements this on the parade's object, and the ending holds it by
// this type. Main thread.
#include <functional>

#include "engine/scene/Component.h"

class EndRollParade : public eng::Component {
public:
    /// Builds the line of figures over some frames, then tells completeInit.
    virtual void Init(std::function<void()> completeInit) = 0;
    /// Starts the march; it has no end of its own.
    virtual void StartEndRoll(std::function<void()> completeEndRollAnime) = 0;
    /// Brings on the closing figure and lets the line run out.
    virtual void CompleteAtherAnime() = 0;
    /// The line is built.
    virtual bool IsInit() const = 0;
};
