/*
 * Chooses and loads the fonts for Pango text. init() builds a fontconfig configuration from a file
 * under the asset folder and ties a font map to it, falling back to the system fonts on failure;
 * createContext() makes contexts from that map. detectLanguage() derives a tag from the characters
 * of a text, and familyList() turns such a tag into an ordered list of faces. The map and the UI
 * language sit in one static state with no lock. init() should run before the first context, since
 * a context keeps the map it was made from.
 */
#include "engine/render/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

struct FontState {
    bool initialized = false;
    bool privateConfig = false;
    PangoFontMap* fontMap = nullptr;
    std::string uiLanguage;
};

FontState& state() {
    static FontState s;
    return s;
}

// Options for layout that does not depend on the pixel grid: with hinting off, advances stay
// fractional and text widths scale evenly. Built once and kept for the whole run, so callers must
// not destroy it.
cairo_font_options_t* measuringOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

}  // namespace

bool Fonts::init(const std::string& assetRoot) {
    FontState& st = state();
    // The first call decides. Later calls ignore assetRoot and repeat its answer, and a failed
    // load is not tried again.
    if (st.initialized) return st.privateConfig;
    st.initialized = true;

    std::string path = (std::filesystem::path(assetRoot) / "fonts" / "fonts.conf").string();
    FcConfig* config = FcConfigCreate();
    bool ok = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) &&
              FcConfigBuildFonts(config);
    if (!ok) {
        FcConfigDestroy(config);
        log("[Fonts] could not load " + path + ", using the system fonts");
        st.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        return false;
    }
    // Current for anyone who asks fontconfig directly (librsvg's text included).
    FcConfigSetCurrent(config);
    st.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(st.fontMap), config);
    FcConfigDestroy(config);  // the current-config slot and the font map hold their own references
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(st.fontMap));
    st.privateConfig = true;
    return true;
}

bool Fonts::initialized() { return state().initialized; }
bool Fonts::usingPrivateConfig() { return state().privateConfig; }

// The map is borrowed; callers must not unreference it.
PangoFontMap* Fonts::fontMap() {
    FontState& st = state();
    if (!st.fontMap) st.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    return st.fontMap;
}

// The caller owns the context and releases it with g_object_unref(), as warmUp() does.
PangoContext* Fonts::createContext() {
    PangoContext* ctx = pango_font_map_create_context(fontMap());
    pango_cairo_context_set_font_options(ctx, measuringOptions());
    pango_cairo_context_set_resolution(ctx, 72);  // sizes are pixels at 72 dpi: 1 pt = 1 unit
    // Pango would otherwise round glyph positions to whole units and undo the fractional advances
    // that measuringOptions() allows.
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

// Earlier names are tried first. A request for Foo in th gives Foo, Noto Sans, then the Thai,
// Arabic, Devanagari and CJK SC faces. Tags are compared in lower case, so zh-TW would get SC
// where zh-tw gets TC.
std::string Fonts::familyList(std::string_view requested, std::string_view language) {
    std::string cjk = "Noto Sans CJK SC";
    if (language.starts_with("ja"))
        cjk = "Noto Sans CJK JP";
    else if (language.starts_with("ko"))
        cjk = "Noto Sans CJK KR";
    else if (language == "zh-tw" || language == "zh-hk")
        cjk = "Noto Sans CJK TC";

    std::string list;
    if (!requested.empty() && requested != "Noto Sans") {
        list += requested;
        list += ",";
    }
    list += "Noto Sans,";
    // The face of the text's own script goes before the others, so shared marks and
    // digits come from the face that matches the letters around them.
    if (language == "ar")
        list += "Noto Sans Arabic,Noto Sans Thai,Noto Sans Devanagari,";
    else if (language == "th")
        list += "Noto Sans Thai,Noto Sans Arabic,Noto Sans Devanagari,";
    else if (language == "hi")
        list += "Noto Sans Devanagari,Noto Sans Arabic,Noto Sans Thai,";
    else
        list += "Noto Sans Arabic,Noto Sans Thai,Noto Sans Devanagari,";
    list += cjk;
    return list;
}

void Fonts::setUiLanguage(std::string tag) {
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    state().uiLanguage = std::move(tag);
}

const std::string& Fonts::uiLanguage() { return state().uiLanguage; }

std::string Fonts::detectLanguage(std::string_view text) {
    bool han = false, kana = false, hangul = false, arabic = false, thai = false, devanagari = false;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = utf8::next(text, i);
        if (cp < 0x0590) continue;
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF))
            kana = true;
        else if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F))
            hangul = true;
        else if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xF900 && cp <= 0xFAFF))
            han = true;
        else if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFEFF))
            arabic = true;
        else if (cp >= 0x0E00 && cp <= 0x0E7F)
            thai = true;
        else if (cp >= 0x0900 && cp <= 0x097F)
            devanagari = true;
    }
    // Presence decides, not counts. Kana is tested before Han because Japanese mixes both, and the
    // whole text is read first since the kana may come last.
    if (kana) return "ja";
    if (hangul) return "ko";
    if (han) {
        // Han characters alone could be Chinese, Japanese or Korean, so the UI language settles
        // it: with ja the answer is ja, with en it is zh-cn.
        const std::string& ui = state().uiLanguage;
        if (ui.starts_with("ja") || ui.starts_with("ko") || ui.starts_with("zh")) return ui;
        return "zh-cn";
    }
    if (arabic) return "ar";
    if (thai) return "th";
    if (devanagari) return "hi";
    return "";
}

// Lays out samples of the supported scripts in both weights so that their fonts are found and
// loaded before real text needs them.
void Fonts::warmUp() {
    static const char* const samples[][2] = {
        {"Play čeština język türkçe magyar", ""},
        {"Играть", ""},
        {"العربية", "ar"},
        {"中文 继续", "zh-cn"},
        {"日本語 つづける", "ja"},
        {"한국어 계속", "ko"},
        {"ไทย เล่น", "th"},
        {"हिन्दी खेलें", "hi"},
    };
    PangoContext* ctx = createContext();
    PangoLayout* layout = pango_layout_new(ctx);
    for (bool bold : {false, true}) {
        for (const auto& s : samples) {
            PangoFontDescription* desc = pango_font_description_new();
            pango_font_description_set_family(desc, familyList("", s[1]).c_str());
            pango_font_description_set_absolute_size(desc, 20 * PANGO_SCALE);
            pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_layout_set_font_description(layout, desc);
            pango_font_description_free(desc);
            PangoAttrList* attrs = pango_attr_list_new();
            if (*s[1]) pango_attr_list_insert(attrs, pango_attr_language_new(pango_language_from_string(s[1])));
            // Set even when the list is empty, which clears the language of the previous sample.
            pango_layout_set_attributes(layout, attrs);
            pango_attr_list_unref(attrs);
            pango_layout_set_text(layout, s[0], -1);
            int w = 0, h = 0;
            // Pango lays text out lazily, and asking for the size forces it. The numbers
            // themselves are not used.
            pango_layout_get_size(layout, &w, &h);
        }
    }
    g_object_unref(layout);
    g_object_unref(ctx);
}

}  // namespace engine
