// The module's calls into the host app; each does nothing when the host lacks the method.
#pragma once

class demoClass {
public:
    // Cross-promotion
    static void ORRPromotion_ShowMoreButton();
    static void ORRPromotion_HideMoreButton();
    static void ORRPromotion_ShowHomeScreenPopup(bool show);  // mainScreenTrue / mainScreenFalse

    // Reports and requests
    static void My_LanguageCodeIs(int languageId);  // sent as decimal text
    static void BackKeyOnHomeScreen();              // the host decides what the back key does
    static void Open_Share_Sheet();                 // shares "Image_Save.png" from the writable dir
    static void ShowFullScreenAd();

    // Launch hooks the host does not need
    static void Initialize_AdmobBanner() {}
    static void LoadORRPromotion() {}
};
