#pragma once
// The addresses the screens open (terms of use, legal notice, the store page), from resources
// Settings/Links.json: {"termsUrl", "legalNoticeUrl", "storeUrlPrefix" (the store page of an app is the
// prefix followed by its id), "storeAppId"}. A missing file or key gives "" with a warning naming it.
#include <string>

class LinkSettings {
public:
    LinkSettings() = delete;
    static std::string Get(const std::string& key);
};
