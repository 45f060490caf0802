#pragma once
// A row of the repeat button's table (set on a scene object): the first row whose LessCount is not below
// the number of repeats so far adds AddCount to the counter and waits WaitTime seconds before the next
// repeat.
struct LessThenCount {
    int LessCount = 0;
    int AddCount = 0;
    float WaitTime = 0;  ///< seconds
};
