#pragma once

namespace Assets::Scripts {

// Puts the tournament prize popup and the minigame result popups and page into the popup and page queues
// of the registry in use; a queue slot that already holds a template keeps it.
void InstallResultViewTemplates();

} // namespace Assets::Scripts
