#pragma once
// The dialogue records of every text window and speech balloon: a block (TextSentencesData) of rows
// (TextRowData), each row with the speakers' pictures and tints (SpriteColor), and a close action run when a
// next-request arrives on the block's last row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Sprite;
class Image;
}  // namespace eng

/// A speaker picture (may be empty) with its tint.
struct SpriteColor {
    std::shared_ptr<eng::Sprite> Sprite;
    eng::Color Color;

    SpriteColor() = default;
    SpriteColor(std::shared_ptr<eng::Sprite> sprite, eng::Color color)
        : Sprite(std::move(sprite)), Color(color) {}
    /// The image's current picture and colour.
    explicit SpriteColor(const eng::Image& image);
};

/// One row: its text (rich-text colour tags and "<br>" allowed) and the pictures shown with it, one per face
/// window of the owner (may be empty).
struct TextRowData {
    std::string TextData;
    std::vector<SpriteColor> SpriteColorArray;

    TextRowData() = default;
    TextRowData(std::string textData, std::vector<SpriteColor> spriteColorArray)
        : TextData(std::move(textData)), SpriteColorArray(std::move(spriteColorArray)) {}
};

/// A block of rows shown in order; Index is the row shown, from 0.
struct TextSentencesData {
    std::vector<TextRowData> TextRowDataList;
    std::function<void()> TextWindowCloseAction;
    int Index = 0;

    TextSentencesData() = default;
    /// One row per string, all with the same pictures.
    TextSentencesData(const std::vector<std::string>& textRowArray,
                      const std::vector<SpriteColor>& spriteColorArray,
                      std::function<void()> textWindowCloseAction = {})
        : TextWindowCloseAction(std::move(textWindowCloseAction)) {
        for (auto& row : textRowArray) TextRowDataList.emplace_back(row, spriteColorArray);
    }
    TextSentencesData(std::vector<TextRowData> textRowDataList,
                      std::function<void()> textWindowCloseAction = {})
        : TextRowDataList(std::move(textRowDataList)),
          TextWindowCloseAction(std::move(textWindowCloseAction)) {}

    /// The row at Index; an empty row when the block has none.
    const TextRowData& DisplayData() const {
        static const TextRowData empty;
        return Index >= 0 && Index < static_cast<int>(TextRowDataList.size()) ? TextRowDataList[Index]
                                                                              : empty;
    }
};
