#pragma once
// A consent service a test scripts: what the update and the form load answer, the status,
// and whether answers come at once or wait for answerPending(). A shown form stays until
// dismiss().

#include <string>
#include <vector>

#include "src/consent/IConsentForm.h"

class ConsentFormScripted : public IConsentForm {
public:
    bool supported = true;
    bool updateFails = false;
    int errorId = 7;
    std::string errorMessage = "update failed";
    bool formAvailable = true;
    bool formLoadFails = false;
    int status = 2;
    // Hold the update and load answers until answerPending().
    bool deferAnswers = false;

    // --- what the code asked ---
    std::vector<ConsentRequestParameters> updates;
    int loads = 0;
    int shows = 0;

    bool isSupported() const override { return supported; }
    void requestConsentInfoUpdate(const ConsentRequestParameters& params, Done succeeded, Failed failed) override;
    bool isConsentFormAvailable() const override { return formAvailable; }
    void loadForm(Done loaded, Done failed) override;
    int consentStatus() const override { return status; }
    void showForm(Done dismissed) override;

    // Runs every held answer, in order (answers they lead to included).
    void answerPending();
    bool formShown() const { return static_cast<bool>(dismissed_); }
    // The player closes the shown form; false when none is shown.
    bool dismiss();

private:
    void answer(std::function<void()> fn);

    std::vector<std::function<void()>> pending_;
    Done dismissed_;
};
