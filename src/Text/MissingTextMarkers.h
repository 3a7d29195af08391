#pragma once
// What the text tables show where a text is missing in the language, so the gap
// is seen on the screen and in the log rather than shown as nothing.
namespace Text {

inline constexpr const char* kMissingTextMarkers[] = {
    "$DIALOGS:",   "#WORDS:",     "#NAME:",        "#LONG:",           "localized nil", "$QUESTS$",
    "$SHOP-LIST$", "$HINTLIST$",  "$MINIGAMES-LIST$", "$EMPTYSTRING$", "$ITEMLIST$",    "$TOWNLIST$",
};

} // namespace Text
