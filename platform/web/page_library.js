// The page's side of platform/web/page_calls.h, linked into the module. Each
// call hands over to the page object the loader gives the module
// (Module.page, see platform/web/page/game.js); a module without a page (the
// scenario runs under node and in the page's runner) never makes these calls
// except for storage, which then has none.
mergeInto(LibraryManager.library, {
  bossfall_page_sprite: function (id, file, width, height) {
    Module.page.sprite(id, UTF8ToString(file), width, height);
  },
  bossfall_page_present: function (commands, count, texts, overlay) {
    Module.page.present(HEAPF32, commands >> 2, count, HEAPU32, texts >> 2, UTF8ToString(overlay));
  },
  bossfall_page_storage_read: function (key) {
    var text = null;
    try {
      text = globalThis.localStorage ? localStorage.getItem(UTF8ToString(key)) : null;
    } catch (e) {
      text = null;
    }
    return text === null ? 0 : allocateUTF8(text);
  },
  bossfall_page_storage_write: function (key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  bossfall_page_storage_remove: function (key) {
    try {
      localStorage.removeItem(UTF8ToString(key));
    } catch (e) {}
  },
  bossfall_page_save_failed: function (message) {
    if (Module.page) Module.page.saveFailed(UTF8ToString(message));
  },
  bossfall_page_scene: function (name) {
    if (Module.page) Module.page.scene(UTF8ToString(name));
  },
  bossfall_page_audio_rate: function () {
    return Module.page && Module.page.audioRate ? Module.page.audioRate() : 0;
  },
  bossfall_page_audio_worklet: function () {
    return Module.page && Module.page.audioWorklet ? Module.page.audioWorklet() : 0;
  },
  bossfall_page_audio_synthesize: function (id, recipe, count) {
    Module.page.audioSynthesize(id, HEAPF32.slice(recipe >> 2, (recipe >> 2) + count));
  },
  bossfall_page_audio_command: function (op, handle, channel, clip, loop, volume) {
    Module.page.audioCommand(op, handle, channel, clip, loop, volume);
  },
  bossfall_page_quit: function () {
    if (Module.page) Module.page.quit();
  },
});
