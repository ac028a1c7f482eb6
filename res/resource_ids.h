// Resource numbers of the embedded pictures and the application icon.
#pragma once

#define IDI_APP_ICON 1
#define IDR_BACKGROUND_JPG 201
#define IDR_CAPTION_SPRITE_PNG 202
#define IDR_MSGBOX_ICONS_PNG 203
// The caption-button frames drawn for 125, 150 and 200 %.
#define IDR_CAPTION_SPRITE_125_PNG 204
#define IDR_CAPTION_SPRITE_150_PNG 205
#define IDR_CAPTION_SPRITE_200_PNG 206
// The message-box icons drawn for 125, 150 and 200 %.
#define IDR_MSGBOX_ICONS_125_PNG 207
#define IDR_MSGBOX_ICONS_150_PNG 208
#define IDR_MSGBOX_ICONS_200_PNG 209
