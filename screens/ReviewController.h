#pragma once
// The review prompt: a scene (Review) loaded on top of the result once in the game's life, asking the
// player to rate the game in the store. Open offers it (online, and only while it is still due); the
// scene's buttons open the store page (or, without a connection, say that it cannot be opened now) or close
// it.
#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ReviewController : public eng::Component {
public:
    /// The app's id in the store; empty: the "storeAppId" of Settings/Links.
    std::string androidID;
    /// The id for the other mobile platform; not read here.
    int iosID = 0;
    /// Shown when the review button is tapped without a connection (the prompt stays open).
    eng::Handle<eng::GameObject> offlineNotice;

    /// Online with the prompt still due: marks it shown (stored and written to disk), loads the review
    /// scene over the current one and returns true; otherwise false and nothing happens.
    static bool Open();

    void OnClick_ReviewButton();
    void OnClick_CloseButton();
    /// The store page: Settings/Links "storeUrlPrefix" followed by the app's id.
    std::string StoreUrl() const;

    static void Fields(eng::Schema<ReviewController>& s);

    void Start() override;
};
