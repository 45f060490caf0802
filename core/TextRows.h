#pragma once
// Row records of the story, speech, credit and parade tables: m_story, m_story_detail, m_serif,
// m_credit_name joined with m_credit_type, and m_scroll_enemy.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

/// m_story, cached as DbData::StoryList by story_id.
struct StoryEntity {
    int StoryId = 0;
    int AreaId = 0;
    int StageId = 0;    ///< 0 = the boss stage
    int StoryType = 0;  ///< ConstValue::StoryType: Before 1, After 2
    std::optional<std::string> Name;
    int BgmIndex = 0;  ///< ConstValue::BgmIndex; negative for none
    std::optional<std::string> SpritePath;
};

/// m_story_detail: one page of a story.
struct StoryDetailEntity {
    int StoryId = 0;
    int SequenceNo = 0;
    std::optional<std::string> StoryText;
    int DisplayType = 0;  ///< ConstValue::DisplayType
    std::optional<std::string> ImagePath;
    std::optional<std::string> SePath;
    int EffectType = 0;
    float AutoNextTime = 0;  ///< ms; above 0 turns the page by itself

    /// The last '/'-separated part of SePath (the clip name). Throws std::logic_error when SePath is absent.
    std::string SeName() const;
};

/// m_serif: one speech script.
struct SerifEntity {
    int SerifId = 0;
    int FontSize = 0;
    /// Speeches numbered from 0, each its lines in order.
    std::map<int, std::vector<std::string>> SerifList;
    bool LoopFlag = false;
    bool StopGameFlag = false;
};

/// One credit entry (m_credit_name joined with m_credit_type on type).
struct CreditEntity {
    int Type = 0;
    std::optional<std::string> TypeName;
    int SequanceNo = 0;
    std::optional<std::string> CreditName;
    int DisplayTime = 0;  ///< ms
    int DisplayType = 0;  ///< 2 = all names of the group in one entry
};

/// m_scroll_enemy: one figure of the ending parade.
struct ScrollEnemyEntity {
    int Id = 0;
    int ImageId = 0;
    int ColorR = 0;
    int ColorG = 0;
    int ColorB = 0;
    float FrontSpace = 0;

    eng::Color Color() const;
};
