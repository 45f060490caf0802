/*
 * Copies an image's sprite pointer and tint, sharing the picture itself.
 */
#include "core/TextSentencesData.h"

#include "engine/render/Image.h"

SpriteColor::SpriteColor(const eng::Image& image) : Sprite(image.sprite), Color(image.color) {}
