/*
 * Turns a chosen language entry into dictionary text and fits that text into the registered
 * fields. Entries are added first; choosing one stores the choice, refills the dictionary and then
 * redraws from two registries, one for fields drawn by key and one for fields holding literal
 * text. Keyed drawing looks the text up and hands it to the same shrinking loop that literal
 * fields use, but does its own centring. Both registries keep the parameters of the first
 * registration, so a redraw starts from those and not from the result of the previous fitting.
 */
#include "src/localization/Localization.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/TextField.h"
#include "engine/display/TextFormat.h"
#include "engine/io/LocalStore.h"
#include "engine/render/Fonts.h"
#include "src/localization/TextCase.h"

namespace {

// One factory slot for all localizers, built on first use so that it can be set even during static
// initialisation.
Localization::PickerFactory& pickerFactory() {
    static Localization::PickerFactory factory;
    return factory;
}

int wholePart(double v) { return static_cast<int>(std::trunc(v)); }

// Horizontal ÷ vertical scale of the field's whole transformation to the stage.
double scaleRatio(const engine::TextField& field) {
    // The lengths of the transformed axes are compared, so a rotated field gives the same ratio as
    // an upright one. A field with no vertical scale gives 1 instead of a division by zero.
    engine::Matrix m = field.concatenatedMatrix();
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    return sy == 0 ? 1 : sx / sy;
}

// The format the field's text shows now (the default format while it is empty).
engine::TextFormat currentFormat(const engine::TextField& field) {
    return field.getTextFormat(field.length() > 0 ? 0 : -1);
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `n` code points of `s`.
std::string_view firstCodePoints(std::string_view s, std::size_t n) {
    // Counts lead bytes and stops at the one that would start code point n + 1, so the last
    // character kept is whole. "en-US" with n = 2 gives "en".
    std::size_t i = 0, count = 0;
    while (i < s.size()) {
        if (!isContinuation(s[i])) {
            if (count == n) break;
            ++count;
        }
        ++i;
    }
    return s.substr(0, i);
}

template <class Registry>
auto* findIn(Registry& registry, const std::shared_ptr<engine::TextField>& field) {
    // Compares ownership, not addresses. A destroyed field's entry therefore cannot match a new
    // field that happens to reuse its memory.
    for (auto& entry : registry)
        if (!entry.field.owner_before(field) && !field.owner_before(entry.field)) return &entry;
    return static_cast<typename Registry::value_type*>(nullptr);
}

}  // namespace

Localization::Localization(int columns, std::string alignment) {
    init("[Localization v1.73]", true, columns, alignment);
}

Localization::Localization(std::string_view banner, bool withPicker, int columns, std::string alignment) {
    init(banner, withPicker, columns, alignment);
}

// The picker is shared and may outlive this object, while its callbacks hold a raw `this`.
// Clearing the flag turns them into no-ops, and the stage listener is taken off as well.
Localization::~Localization() {
    *alive_ = false;
    if (picker_ && pickerStageListener_)
        if (auto display = picker_->displayObject()) display->removeEventListener(pickerStageListener_);
}

void Localization::setPickerFactory(PickerFactory factory) { pickerFactory() = std::move(factory); }

// Runs inside the constructor, so the factory receives an owner whose derived part does not exist
// yet; virtual calls made at that point reach Localization's own versions. The size adjustments
// are set before the early return because localizers without a picker need them too.
void Localization::init(std::string_view banner, bool withPicker, int columns, const std::string& alignment) {
    engine::log(banner);
    sizeAdjustments_ = {{"SV", -2}, {"FR", -1}, {"PL", -1}};
    if (!withPicker || !pickerFactory()) return;

    std::weak_ptr<bool> alive = alive_;
    // The hook runs after changeLanguage, so it sees the new entry as current. A null entry
    // changes nothing here but still reaches the hook.
    LanguageChange change = [this, alive](const Entry& entry) {
        if (auto a = alive.lock(); a && *a) {
            changeLanguage(entry);
            chosenInPicker(entry);
        }
    };
    picker_ = pickerFactory()(*this, std::move(change), columns, alignment);
    if (!picker_) return;
    if (auto display = picker_->displayObject()) {
        pickerStageListener_ =
            display->addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this, alive](engine::Event&) {
                if (auto a = alive.lock(); a && *a) redrawAreas();
            });
    }
}

// The order of calls matters: the first entry is the last-resort choice, and among entries with
// the same code the latest wins when no flag label decides.
void Localization::addLanguage(std::string_view asset, std::string iconLabel, std::string code, std::string name) {
    auto entry = std::make_shared<const LocLanguage>(
        LocLanguage{decodeStringsAsset(asset), std::move(iconLabel), std::move(code), std::move(name)});
    languages_.push_back(entry);
    if (picker_) picker_->addLang(entry);
}

void Localization::loadCookiesOrUseOSlangOrSetDefault() {
    auto store = engine::LocalStore::getLocal(STORE_NAME);
    const engine::ValueMap& data = store->data();

    std::string code;
    bool saved = false;
    // A saved code that is missing, empty or not text falls back to the device language.
    if (auto it = data.find(STORE_KEY_CODE); it != data.end() && it->second.isText() && !it->second.asText().empty()) {
        code = it->second.asText();
        saved = true;
    } else {
        code = engine::DeviceInfo::languageCode();
    }
    code = TextCase::upper(firstCodePoints(code, 2));

    Entry found;
    // The flag label tells apart entries that share a code, as long as it still belongs to
    // the saved code (another table may have written "loc" since).
    if (saved) {
        if (auto it = data.find(STORE_KEY_ICON); it != data.end() && it->second.isText()) {
            // With entries EN/en_us and EN/en_uk, a saved "EN" plus "en_us" restores the first,
            // while "EN" alone would give the second, because both searches run from the back.
            for (auto e = languages_.rbegin(); e != languages_.rend() && !found; ++e)
                if ((*e)->short_ == code && (*e)->iconLabel == it->second.asText()) found = *e;
        }
    }
    for (auto e = languages_.rbegin(); e != languages_.rend() && !found; ++e)
        if ((*e)->short_ == code) found = *e;
    if (!found && !languages_.empty()) found = languages_.front();
    // This also saves the entry, so a language first taken from the device counts as a saved
    // choice from then on. With no entries added, nothing changes.
    if (found) changeLanguage(found);
}

void Localization::saveChoice(const LocLanguage& entry) {
    auto store = engine::LocalStore::getLocal(STORE_NAME);
    store->data()[STORE_KEY_CODE] = entry.short_;
    store->data()[STORE_KEY_ICON] = entry.iconLabel;
    store->flush();
}

// The order matters: redrawing needs the current entry for its size adjustment, the refilled
// dictionary for its texts and the font language for its glyphs. The picker is updated last.
void Localization::changeLanguage(const Entry& entry) {
    if (!entry) return;
    current_ = entry;
    saveChoice(*entry);
    parseAndFillDic(entry->strFile);
    // Han characters take their Japanese, Korean or Chinese forms from the chosen language.
    engine::Fonts::setUiLanguage(entry->iconLabel.substr(0, 2));
    redrawTextFieldsText();
    if (picker_) picker_->redrawChosenLang(*entry);
}

int Localization::sizeAdjustment(std::string_view code) const {
    for (const auto& [c, points] : sizeAdjustments_)
        if (c == code) return points;
    return 0;
}

std::string Localization::applyCase(std::string_view text, std::string_view caseOption) {
    if (caseOption == CASE_UP) return TextCase::upper(text);
    if (caseOption == CASE_LOW) return TextCase::lower(text);
    if (caseOption == CASE_UP_FIRST) return TextCase::upperAfterSpace(text, true);
    if (caseOption == CASE_UP_FIRST_ALL) return TextCase::upperAfterSpace(text, false);
    return std::string(text);
}

// The pointer leads into a vector, so it is valid only until the next field is registered.
Localization::KeyedField* Localization::findKeyed(const std::shared_ptr<engine::TextField>& field) {
    return findIn(keyed_, field);
}

Localization::AreaField* Localization::findArea(const std::shared_ptr<engine::TextField>& field) {
    return findIn(areas_, field);
}

void Localization::locText(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit,
                           bool setY, std::string_view caseOption, bool toCenter) {
    keyedText(field, key, lineLimit, setY, caseOption, toCenter);
}

void Localization::keyedText(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit,
                             bool setY, std::string_view caseOption, bool toCenter) {
    if (!current_ || !field) return;
    // For a 12-point field this gives 13; writeInArea adds 1 and its loop takes 1 off before the
    // first try, so fitting begins at 13.
    int startSize = wholePart(currentFormat(*field).size.value_or(12)) + 1;

    KeyedField* entry = findKeyed(field);
    if (!entry) {
        // A field first registered with setY off stays without parameters: later calls draw it
        // from their own arguments, and a language change skips it.
        keyed_.push_back({field, std::nullopt});
        entry = &keyed_.back();
    } else {
        setY = false;
    }

    std::string keyText(key), caseText(caseOption);
    // Taken before the fitting and stored, because centring moves the field and a centre
    // recomputed on each redraw could drift.
    int centre = wholePart(field->y() + field->height() / 2);
    if (setY) {
        lineLimit = std::clamp(lineLimit, 1, 999);
        entry->params = KeyedParams{keyText, centre, lineLimit, caseText, startSize, toCenter};
    } else if (entry->params) {
        const KeyedParams& p = *entry->params;
        keyText = p.key;
        centre = p.centre;
        lineLimit = p.lineLimit;
        caseText = p.caseOption;
        startSize = p.startSize;
        toCenter = p.toCenter;
    }

    std::optional<std::string> found = getTxt(keyText);
    // A key without text in the dictionary or its reserve shows up on screen as "!!!KEY!!!".
    std::string text = found && !found->empty() ? std::move(*found) : "!!!" + keyText + "!!!";
    text = applyCase(text, caseText);

    writeInArea(field, text, lineLimit, startSize, false, false, true);
    if (toCenter) field->setY(centre - 2 - field->textHeight() * scaleRatio(*field) / 2);
}

void Localization::writeInArea(const std::shared_ptr<engine::TextField>& field, std::string_view text, int lineLimit,
                               int size, bool toCenter, bool registration, bool keyedText) {
    if (!field) return;
    engine::TextField& tf = *field;
    engine::TextFormat format = currentFormat(tf);
    format.bold = true;
    const int boxWidth = wholePart(tf.width());
    const int boxHeight = wholePart(tf.height());
    double centre = tf.y() + tf.height() / 2;

    AreaField* entry = findArea(field);
    // Only literal texts are registered here; a keyed field is redrawn through its key instead. A
    // field already known keeps its first parameters.
    if (!entry && !keyedText) {
        areas_.push_back({field, std::nullopt});
        entry = &areas_.back();
    } else {
        registration = false;
    }

    int start = size == -1 ? wholePart(format.size.value_or(12)) + 1 : size + 1;
    const int remembered = start;
    // Stored values replace the arguments. `start` already includes the extra 1, and using it
    // keeps repeated redraws from shrinking the text further.
    if (!registration && entry && entry->params) {
        const AreaParams& p = *entry->params;
        centre = p.centre;
        lineLimit = p.lineLimit;
        start = p.start;
        toCenter = p.toCenter;
    }
    if (start < 0) start = 30;

    const double r = scaleRatio(tf);
    // Rounding lets a ratio such as 0.748 count as 75. The factor then makes a text 100 wide count
    // as 110.
    const long percent = std::lround(r * 100);
    const double k = percent == 75 || percent == 80 ? 1.1 : 1.0;
    measuringFactor_ = k;

    const std::string plain(text);
    // Starts above the usual limits so that the first pass runs and the field holds the new text
    // before its size is trusted.
    int lines = 10000;
    int steps = 0;
    while (lines > lineLimit || tf.textHeight() + 5 > boxHeight || tf.textWidth() * k + 5 > boxWidth) {
        // claclLen leaves its line breaks in the field, so each pass starts again from the plain
        // text. At most 100 sizes are tried; pass 101 only restores the plain text.
        tf.setText(plain);
        if (++steps == 101) break;
        --start;
        // Sizes stay at 1 or above; the count of steps still runs on as if they shrank.
        format.size = std::max(1, start);
        tf.setTextFormat(format);
        lines = claclLen(tf, format, k);
    }

    const std::string code = current_ ? current_->short_ : std::string();
    // Applied after fitting: a text fitted at 14 is shown at 12 for "SV". The size does not go
    // below 1.
    format.size = std::max(1.0, format.size.value_or(12) + sizeAdjustment(code));
    tf.setTextFormat(format);

    if (registration && entry)
        entry->params = AreaParams{tf.text(), centre, std::clamp(lineLimit, 1, 999), remembered, toCenter};
    if (toCenter) tf.setY(centre - 2 - tf.textHeight() * r / 2);
}

int Localization::claclLen(engine::TextField& field, const engine::TextFormat& format, double k) {
    const std::string text = field.text();
    // The width is read while the field is empty; text and format are then put back, since the
    // measuring below needs both.
    field.setText("");
    const int width = wholePart(field.width());
    field.setText(text);
    field.setTextFormat(format);
    // Breaks already in the text are not counted: if its width fits, the answer is 1.
    if (wholePart(field.textWidth() * k) <= width) return 1;

    int count = 1;
    std::string built;
    built.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && isContinuation(text[next])) ++next;
        built.append(text, i, next - i);
        i = next;

        field.setText(built);
        field.setTextFormat(format);
        if (wholePart(field.textWidth() * k) > width) {
            ++count;
            // Turning the last space into a break moves the unfinished word to the next line: "BUY
            // CO" becomes "BUY" above "CO", and the count rises to 2.
            std::size_t space = built.rfind(' ');
            if (space != std::string::npos) {
                built[space] = '\n';
            } else {
                // A word wider than the box: break inside it and count it as overflowing.
                std::size_t last = built.size() - 1;
                while (last > 0 && isContinuation(built[last])) --last;
                built.resize(last);
                built += '\n';
                // Exceeds any limit up to 999, so writeInArea tries a smaller size from the plain
                // text and the character cut off here is not lost.
                count += 1000;
            }
        }
    }
    return count;
}

void Localization::redrawTextFieldsText() {
    for (std::size_t i = keyed_.size(); i-- > 0;) {
        auto field = keyed_[i].field.lock();
        // A field first registered without its parameters has no key to redraw.
        if (!field || !keyed_[i].params) continue;
        // The key, limit and case given here are placeholders; the stored parameters replace them.
        keyedText(field, "", 0, false, CASE_NO, true);
    }
    redrawAreas();
}

void Localization::redrawAreas() {
    for (std::size_t i = areas_.size(); i-- > 0;) {
        auto field = areas_[i].field.lock();
        if (!field) continue;
        // The field's present text is fitted again, not translated. For a field with stored
        // parameters, the 0 and -1 are ignored.
        writeInArea(field, field->text(), 0, -1, true, true, false);
    }
}

std::shared_ptr<LocPicker> Localization::mcComboBox() {
    redrawTextFieldsText();
    return picker_;
}
