/*
 * Defines the shared message-box objects; the pointers stay empty until ConstructGlobals creates
 * them.
 */
#include "app/message_box/message_box_objects.h"

std::unique_ptr<SkinWindow> MessageBoxSkin;
std::unique_ptr<SkinLabel> MessageBoxLabel;
std::unique_ptr<SkinButton> MessageBoxButton1;
std::unique_ptr<SkinButton> MessageBoxButton2;
std::unique_ptr<SkinButton> MessageBoxButton3;
GdipImage MessageBoxBackdrop;
int MessageBoxResult = 0;
