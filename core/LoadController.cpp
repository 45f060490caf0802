/*
 * Turns a template index into a path through the master data, then into a template through the
 * resource loader, either within one call or spread over frames. Both routes meet in templateDict,
 * where an entry is never replaced once written, so the route that finishes first decides the
 * template later callers get. A path that is empty or refused by IsSafePath never reaches the
 * loader.
 */
#include "core/LoadController.h"

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

std::string LoadController::resourcePath(int index) {
    AppData* app = AppData::Instance();
    if (!app) return "";
    try {
        return app->Db().GetResourcesPathByKey(static_cast<int>(typeKey()), index);
    } catch (const std::exception& e) {
        eng::LogError("m_resources_path ", static_cast<int>(typeKey()), "/", index, ": ", e.what());
        return "";
    }
}

LoadController::TemplatePtr LoadController::loadNow(const std::string& path) {
    if (path.empty() || !eng::Resources::IsSafePath(path)) return nullptr;
    try {
        return eng::Resources::Load<eng::Template>(path);
    } catch (const std::exception& e) {
        eng::LogError("template ", path, ": ", e.what());
        return nullptr;
    }
}

LoadController::TemplatePtr LoadController::GetTemplate(int index) {
    auto it = templateDict.find(index);
    // The result is stored even when it is null, including when AppData did not exist yet, so a
    // later call does not look the path up again.
    if (it == templateDict.end()) it = templateDict.emplace(index, loadNow(resourcePath(index))).first;
    return it->second;
}

eng::Routine LoadController::loadTemplate(int templateIndex) {
    if (templateDict.count(templateIndex)) co_return;
    if (AppData* app = AppData::Instance()) app->GCColect(false);
    std::string path = resourcePath(templateIndex);
    if (path.empty() || !eng::Resources::IsSafePath(path)) {
        // Nothing to load: cache the empty result like a load that found nothing.
        templateDict.emplace(templateIndex, nullptr);
        co_return;
    }
    auto request = eng::Resources::LoadAsync<eng::Template>(path);
    while (!request->isDone) co_await eng::Wait::NextFrame();
    templateDict.emplace(templateIndex, request->asset);  // an entry filled meanwhile stays
}

eng::Routine LoadController::LoadUseTemplate(std::vector<int> templateIndexList) {
    // A repeated index costs no second load, because the first pass has left an entry that makes
    // loadTemplate end at once.
    for (int index : templateIndexList) co_await loadTemplate(index);
}
