/*
 * Changes text attributes one at a time and announces each change through the shared notification
 * centre. The setters compare, store and then post, so an observer that reads the record during
 * the notification finds the new value.
 */
#include "engine/text/TextParams.h"

#include "engine/core/CQLPNotificationCenter.h"

namespace {

void Post(const char* name, TextParams* params)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(name, params, nullptr);
}

} // namespace

void TextParams::SetFontName(const std::string& name)
{
    if (fFontName == name)
        return;
    fFontName = name;
    Post("DefaultTextFontDidChange", this);
}

void TextParams::SetFontSize(float size)
{
    if (fSize == size)
        return;
    fSize = size;
    Post("DefaultTextSizeDidChange", this);
}

void TextParams::SetHorizontalAlignment(int16_t code)
{
    if (fHorizontalAlignment == code)
        return;
    fHorizontalAlignment = code;
    Post("DefaultTextHAlignmentDidChange", this);
}

void TextParams::SetVerticalAlignment(int32_t code)
{
    if (fVerticalAlignment == code)
        return;
    fVerticalAlignment = code;
    Post("DefaultTextVAlignment", this);
}

void TextParams::SetLineSpacing(int32_t code)
{
    if (fLineSpacing == code)
        return;
    fLineSpacing = code;
    Post("DefaultTextSpacingDidChange", this);
}

void InitDefaultTextParams(TextParams& params)
{
    // The fresh record resets the fields not named below, such as font name and colour. The size
    // has to follow, since a fresh record has size 0.
    params = TextParams {};
    params.fSize = 12;
    params.fLineSpacing = -3;
}
