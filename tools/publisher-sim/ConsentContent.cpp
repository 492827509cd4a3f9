/*
 * Builds the two consent texts that the simulator serves: a description with start values and
 * popups, and an HTML privacy page. The description joins a start script, which varies with the
 * operating system and carries the package ids and catalogue keys, to a constant group of popups.
 * In that group the age popup leads to the child or the consent popup, whose buttons store the
 * answers and go to the game. The parents popup leads to the consent popup once its task is
 * solved. The privacy page is the same for each request.
 */
#include "SimContent.h"

namespace pubsim {

namespace {

// Package ids of the publisher's games that the installed-games scan looks for.
constexpr const char* kAppIds =
    "air.com.quorvane.petvet,air.com.quorvane.cupcakes,air.com.quorvane.hairsalon,air.com.quorvane.dentist,"
    "air.com.quorvane.ponystable,air.com.quorvane.icecream,air.com.quorvane.princess,air.com.quorvane.pizzachef,"
    "air.com.quorvane.babycare";

// Values in the description are written between apostrophes with no escape, and
// braces count even inside them, so no text below uses either.
constexpr const char* kPopups = R"( popup_group:{
  popup_age:{
    vec_bg:{ defPic:'VecBgHoney', width:'860', height:'600', x:'-430', y:'-300' },
    txt_title:{ textSize:'44', font:'_sans', align:'center', textColor:'0x6B3A1E', width:'760', height:'64', x:'-380', y:'-270', text:'How old are you?' },
    txt_info:{ textSize:'24', align:'center', textColor:'0x6B3A1E', width:'760', height:'70', x:'-380', y:'-200', text:'Please type your age, so we can show you what is right for you.' },
    agebtns9_age:{ x:'0', y:'-10', ageAdult:'16' },
    btn_ok:{ text:'OK', textSize:'40', x:'-110', y:'200', onPress:'if(agebtns9_age.correctValue==1)[int_age=agebtns9_age.userAge; if(int_age>=16)[goto=popup_consent;]; if(int_age<16)[goto=popup_child;];];' }
  },
  popup_child:{
    vec_bg:{ defPic:'VecBgBlue', width:'860', height:'520', x:'-430', y:'-260' },
    pic_flag:{ defPic:'BmpFlagUp', x:'-60', y:'-230' },
    txt_title:{ textSize:'40', align:'center', textColor:'0xFFFFFF', width:'760', height:'60', x:'-380', y:'-90', text:'Have fun!' },
    txt_info:{ textSize:'24', align:'center', textColor:'0xFFFFFF', width:'760', height:'100', x:'-380', y:'-20', text:'We only show ads that suit children and we do not use your data for them. Read our <a color=0xFF9715 underline=1 onPress=[goto=privacy;]>privacy policy</a> together with a grown-up.' },
    btn_play:{ text:'Play', textSize:'40', color:'#8FD14F', x:'-110', y:'150', onPress:'int_coppa=1; int_coppa_wr=1; int_coppa_eu=1; int_iba=0; int_agree=1; btnMainConsent=1; goto=game;' }
  },
  popup_consent:{
    vec_bg:{ defPic:'VecBgHoney', width:'900', height:'620', x:'-450', y:'-310' },
    txt_title:{ textSize:'40', align:'center', textColor:'0x6B3A1E', width:'800', height:'60', x:'-400', y:'-280', text:'Your choice about ads' },
    txt_info:{ textSize:'24', align:'center', textColor:'0x6B3A1E', width:'800', height:'200', x:'-400', y:'-200', text:'This game is free because it shows ads. With your consent our partners may use an advertising identifier to show ads that match your interests. You can change this at any time in the settings. Read our <a color=0xFF9715 underline=1 textSize=24 onPress=[goto=privacy;]>privacy policy</a>.' },
    btn_yes:{ text:'Accept', textSize:'36', x:'-300', y:'180', onPress:'int_coppa=0; int_coppa_wr=0; int_coppa_eu=0; int_iba=1; int_agree=1; btnMainConsent=1; goto=game;' },
    btn_no:{ text:'Decline', textSize:'36', color:'0xCBCBCB', x:'80', y:'180', onPress:'int_coppa=0; int_coppa_wr=0; int_coppa_eu=0; int_iba=0; int_agree=1; btnMainConsent=1; goto=game;' }
  },
  popup_parents_flag:{
    vec_bg:{ defPic:'VecBgBlue', width:'860', height:'640', x:'-430', y:'-320' },
    txt_title:{ textSize:'36', align:'center', textColor:'0xFFFFFF', width:'760', height:'60', x:'-380', y:'-300', text:'Ask a grown-up to solve this' },
    prtask_task:{ x:'0', y:'-20', version:'1', errorMax:'2' },
    ctrl_watch:{ onEf:'if(prtask_task.state==1)[int_parental_check=1; goto=popup_consent;]; if(prtask_task.state==3)[goto=game;];' },
    btn_back:{ text:'Back', textSize:'32', color:'0xCBCBCB', x:'-110', y:'230', onPress:'goto=game;' }
  }
}
)";

}  // namespace

// The comparison is exact: the text IOS selects the iOS flags, while an empty value or another
// spelling gets the flags for other systems. The simulator calls this for a consent request as
// long as no description has been set in its place.
std::string consentDescription(std::string_view os) {
    const bool ios = os == "IOS";
    // The apostrophe after onStart stays open until the one appended behind the keys, so the
    // pieces added in between are part of one quoted script. With no escape for an apostrophe, one
    // inside a piece would end the script early and turn the rest into stray description text.
    // Each assignment needs its closing semicolon, because the next piece follows directly.
    std::string text = "btnMainConsent.scaleX:'0', onStart:' str_country=str_EU; str_content_rating=str_G;";
    text += " int_fundingchoice=0; int_skip_fundingchoice=1;";
    // The two flags change together and in opposite directions: iOS gets 1 and 0, other systems
    // get 0 and 1. Changing one of them alone would give a combination that neither branch
    // produces now.
    text += ios ? " int_ask_idfa=1; int_skip_fundingchoice_idfa_form=0;"
                : " int_ask_idfa=0; int_skip_fundingchoice_idfa_form=1;";
    // The parental check starts at 0 and becomes 1 in popup_parents_flag when the task reaches
    // state 1, just before that popup goes to popup_consent.
    text += " int_unique_id_analytics_allowed=0; int_parental_check=0;";
    // Text values carry a str_ prefix, as in str_EU above. A list counts as one value, so the
    // prefix stands once before the first id and not before the others.
    text += " str_app_ids=str_";
    text += kAppIds;
    // The scan of installed games pairs ids and keys by position, so an id added to kAppIds needs
    // its key at the same place in the catalogue; a shift would report one game under the key of
    // another. The apostrophe here closes the onStart script, and the comma separates it from the
    // popup group that follows.
    text += "; str_keys=str_" + catalogueKeys() + "; ',\n";
    // In the popups an age of 16 goes to popup_consent and 15 goes to popup_child; without a
    // correct value the OK button goes nowhere. The limit stands in ageAdult and in both
    // comparisons, so the three have to change together. Play stores int_coppa=1 and int_iba=0,
    // Accept stores 0 and 1, and Decline stores 0 for both. These three buttons also set int_agree
    // and btnMainConsent to 1 before they go to the game. Script blocks use square brackets
    // because braces are counted even inside quoted values.
    text += kPopups;
    return text;
}

// Returns a reference to a static string that is built on the first call and lives until the
// program ends, so a caller may keep it. C++ guards that first construction, so handler threads
// can call this at the same time.
const std::string& privacyPage() {
    // The raw string ends at the first closing parenthesis followed by a double quote, so the page
    // text must not contain that pair. The doctype follows the opening parenthesis directly, which
    // keeps a blank line from coming before it.
    static const std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>Privacy Policy - Quorvane games for children</title>
</head>
<body>
  <h1>Privacy Policy</h1>
  <p>Last updated: 1 March 2024</p>
  <p>Quorvane makes games for children and families. We care about the privacy of every player, and most of all about the privacy of children.<br /><br />
  This policy explains what information our games collect, why they collect it, who we share it with and what choices you have. Please read it together with your child.</p>

  <h2>1. Who we are</h2>
  <p>Our games are published by Quorvane. If you have a question about this policy, write to us at privacy@quorvane.example. We answer every message within 30 days.</p>

  <h2>2. Information we do not collect</h2>
  <p>Our games do not ask for a name, an e-mail address, a telephone number, a postal address or a photo. Players cannot chat with other players and cannot share pictures from inside the game. Pictures that a player saves from a game stay on the device.</p>

  <h2>3. Information the game uses</h2>
  <p>To work properly and to stay free, a game may use:<br />
  - the age that the player types into the age question when the game starts the first time. We only use it to decide which ads and which settings are suitable; it is stored on the device;<br />
  - the answers of the consent questions, so that the game does not ask again at every start;<br />
  - technical facts about the device, such as its operating system, its language and its screen size;<br />
  - a device identifier for advertising, only where the law and your choices allow it.<br /><br />
  We do not use this information to build a profile of a child.</p>

  <h2>4. Advertising</h2>
  <p>Our games are free to play and show ads. For players under the age of digital consent in their country, and for every player who declines, we only request ads that are not personalised and that are suitable for children. Such ads are chosen by the content of the game, not by the interests of the player.<br /><br />
  An adult player can agree to personalised ads in the consent window. This choice can be changed at any time with the settings button in the game, behind a small task for grown-ups.</p>

  <h2>5. Our other games</h2>
  <p>Inside the game we show our other games in a list, in a banner and in a full-screen picture. To show the right games and to count how often they are seen and tapped, the game tells our server which of our games are installed on the device and, where your choices allow it, a device identifier. Tapping a game opens the store page of that game; the store has its own privacy policy.</p>

  <h2>6. Partners</h2>
  <p>We work with advertising and analytics partners who follow the rules for services directed to children. They may receive technical facts about the device and, only with consent, an advertising identifier. We do not sell personal information.</p>

  <h2>7. How long we keep information</h2>
  <p>The answers to the age and consent questions stay on the device until the game is removed. Counts of ad views and taps on our server are kept for at most 13 months and are not linked to a name.</p>

  <h2>8. Your rights</h2>
  <p>Parents and players can ask us what information we hold, ask us to correct it or to delete it, and withdraw consent at any time. You can also turn off personalised ads in the settings of the device. If you think that we did not answer correctly, you can complain to your data protection authority.</p>

  <h2>9. Security</h2>
  <p>Our server only accepts secure connections. Information is stored on servers in the European Union and access is limited to the people who need it for their work.</p>

  <h2>10. Changes to this policy</h2>
  <p>When we change this policy we publish the new version on this page and update the date at the top. If a change is important, the game asks for consent again.</p>

  <p>Thank you for playing our games!</p>
</body>
</html>
)";
    return page;
}

}  // namespace pubsim
