#pragma once
// The localizer behind every localized caption: keeps the language entries, chooses the
// current one (saved choice, else device language, else the first entry), puts a key's
// text into a text field in a chosen case, shrinks the font until it fits the field's box
// within a line limit, centres the field vertically, and remembers every field so that a
// language change redraws them all.
//
// The choice is kept in the local store "localization": "loc" holds the entry's two-letter
// code (other string tables read it), "locIcon" its flag label. Two entries can share a
// code, so a table that finds "locIcon" naming an entry whose code still equals "loc"
// restores that very entry instead of the last one with the code.
//
// Fields are held weakly: a field that has been destroyed is skipped, never touched.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "src/localization/LocLanguage.h"
#include "src/localization/LocPicker.h"
#include "src/localization/LocalizationDictionary.h"

namespace engine {
class TextField;
struct TextFormat;
}  // namespace engine

class Localization : public LocalizationDictionary {
public:
    static constexpr const char* MENU_ALIGNMENT_LEFT = "menuAlignmentLeft";
    static constexpr const char* MENU_ALIGNMENT_CENTER = "menuAlignmentCenter";
    static constexpr const char* CASE_UP = "caseUp";
    static constexpr const char* CASE_LOW = "caseLow";
    static constexpr const char* CASE_NO = "caseNo";
    static constexpr const char* CASE_UP_FIRST = "caseUpFirst";
    static constexpr const char* CASE_UP_FIRST_ALL = "caseUpFirstAll";

    static constexpr const char* STORE_NAME = "localization";
    static constexpr const char* STORE_KEY_CODE = "loc";
    static constexpr const char* STORE_KEY_ICON = "locIcon";

    using Entry = std::shared_ptr<const LocLanguage>;
    // The language-change operation handed to the picker.
    using LanguageChange = std::function<void(const Entry&)>;
    using PickerFactory = std::function<std::shared_ptr<LocPicker>(Localization& owner, LanguageChange change,
                                                                   int columns, const std::string& alignment)>;

    explicit Localization(int columns = 3, std::string alignment = MENU_ALIGNMENT_CENTER);
    ~Localization() override;

    // How localizers made from now on build their picker; empty (the default) means none.
    static void setPickerFactory(PickerFactory factory);

    // Appends an entry from a raw strings asset (decoded whole as UTF-8, mark dropped).
    void addLanguage(std::string_view asset, std::string iconLabel, std::string code, std::string name);
    // Chooses the current entry from the saved choice, the device language or the first entry.
    void loadCookiesOrUseOSlangOrSetDefault();
    // Makes `entry` current: saves the choice, parses its file, redraws every field.
    void changeLanguage(const Entry& entry);

    // Puts the key's text into `field` and fits it. A field keeps the key, limit, case, start
    // size and centring of its first registration; later calls redraw that first key.
    void locText(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit = 3,
                 bool setY = true, std::string_view caseOption = CASE_NO, bool toCenter = true);
    // Fits a literal text into `field`, shrinking from `size` (−1: the field's own size).
    void writeInArea(const std::shared_ptr<engine::TextField>& field, std::string_view text, int lineLimit = 1,
                     int size = -1, bool toCenter = true, bool registration = true, bool keyedText = false);

    // Redraws every keyed field (last registered first), then re-fits every area field.
    void redrawTextFieldsText();
    void redrawAreas();

    // Redraws all fields, then hands out the picker (null while no picker is built). A variant
    // without a picker answers nothing and redraws nothing.
    virtual std::shared_ptr<LocPicker> mcComboBox();

    const std::vector<Entry>& languages() const { return languages_; }
    const Entry& currentLanguage() const { return current_; }
    // Points added to every fitted size for a language code ("SV" −2, "FR" −1, "PL" −1).
    int sizeAdjustment(std::string_view code) const;
    // The horizontal measuring factor of the last fitting (1 or 1.1).
    double measuringFactor() const { return measuringFactor_; }

    // The case options of locText ("caseUp", "caseLow", "caseUpFirst", "caseUpFirstAll";
    // anything else leaves the text as it is).
    static std::string applyCase(std::string_view text, std::string_view caseOption);
    // Line count of `field`'s text at `format` against the field's width, putting line
    // breaks where it overflows; a word wider than the box adds 1000 more (claclLen).
    static int claclLen(engine::TextField& field, const engine::TextFormat& format, double k);

protected:
    // For variants: their own banner line, and whether they build a picker at all.
    Localization(std::string_view banner, bool withPicker, int columns, std::string alignment);
    // After the player chose `entry` in this localizer's picker (and it became current here).
    virtual void chosenInPicker(const Entry& entry) { (void)entry; }

private:
    struct KeyedParams {
        std::string key;
        int centre;
        int lineLimit;
        std::string caseOption;
        int startSize;
        bool toCenter;
    };
    struct KeyedField {
        std::weak_ptr<engine::TextField> field;
        std::optional<KeyedParams> params;
    };
    struct AreaParams {
        std::string text;
        double centre;
        int lineLimit;
        int start;
        bool toCenter;
    };
    struct AreaField {
        std::weak_ptr<engine::TextField> field;
        std::optional<AreaParams> params;
    };

    std::vector<Entry> languages_;
    Entry current_;
    std::vector<KeyedField> keyed_;
    std::vector<AreaField> areas_;
    std::vector<std::pair<std::string, int>> sizeAdjustments_;
    double measuringFactor_ = 1;
    std::shared_ptr<LocPicker> picker_;
    engine::ListenerHandle pickerStageListener_;
    // Lets the picker's change operation notice that its localizer is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void init(std::string_view banner, bool withPicker, int columns, const std::string& alignment);
    // locText with every parameter explicit; `registration` off never stores parameters.
    void keyedText(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit, bool setY,
                   std::string_view caseOption, bool toCenter);
    KeyedField* findKeyed(const std::shared_ptr<engine::TextField>& field);
    AreaField* findArea(const std::shared_ptr<engine::TextField>& field);
    void saveChoice(const LocLanguage& entry);
};
