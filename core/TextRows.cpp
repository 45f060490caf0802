/*
 * Derives a clip name from a stored sound path and an opaque colour from 0 to 255 channels.
 */
#include "core/TextRows.h"

#include <stdexcept>

std::string StoryDetailEntity::SeName() const {
    if (!SePath)
        throw std::logic_error("story " + std::to_string(StoryId) + " page " + std::to_string(SequenceNo) +
                               " has no sound path");
    // "a/b/c" gives "c"; a path without a slash is returned whole.
    size_t slash = SePath->rfind('/');
    return slash == std::string::npos ? *SePath : SePath->substr(slash + 1);
}

eng::Color ScrollEnemyEntity::Color() const {
    return {ColorR / 255.0f, ColorG / 255.0f, ColorB / 255.0f, 1.0f};
}
