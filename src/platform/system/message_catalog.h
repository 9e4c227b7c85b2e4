#pragma once
// Message catalogues in the GNU gettext binary format (.mo), read from memory,
// and the catalogue in force: the texts shown to the user are looked up in it
// by their English wording, the way gettext does, and stay English when it has
// no translation. Reading the catalogue ourselves keeps the choice of language
// independent of the locales the machine has generated.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

class MessageCatalog {
public:
    // Null when data is not a well-formed catalogue.
    static std::unique_ptr<MessageCatalog> Parse(const uint8_t* data, size_t size);

    // The translation of msgid in context (null for none), or null when the
    // catalogue has none. A message with plural forms gives its first form.
    const char* Find(const char* context, const char* msgid) const;
    size_t Size() const { return messages_.size(); }

private:
    std::unordered_map<std::string, std::string> messages_;  // "context\4msgid" or "msgid"
};

// Puts a catalogue in force (null: none, every text stays as written).
void SetMessageCatalog(std::unique_ptr<MessageCatalog> catalog);
const MessageCatalog* GetMessageCatalog();

// The text in the language in force: its translation, or text itself. The
// result lives as long as the catalogue in force.
const char* Translate(const char* text);
// The same for a text whose meaning its context tells apart ("button", ...).
const char* TranslateIn(const char* context, const char* text);

// A text with its placeholders filled in, as the catalogues write them (C
// formats): "%s" and "%d" take the values in turn, "%2$s" the second value
// wherever it stands (a translation may reorder them), "%%" is a percent sign.
// The values go in as they are, never read as formats; a placeholder without
// a value stays as written.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

// Marks a text for the catalogue where it is written down, when it is
// translated later, where it is shown.
template <typename CHAR>
constexpr const CHAR* Translatable(const CHAR* text) {
    return text;
}

}  // namespace plat
