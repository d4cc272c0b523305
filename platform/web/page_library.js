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
  bossfall_page_storage_read: function (key, failed) {
    var text = null;
    HEAP32[failed >> 2] = 0;
    try {
      text = globalThis.localStorage ? localStorage.getItem(UTF8ToString(key)) : null;
    } catch (e) {
      text = null;
      HEAP32[failed >> 2] = 1; // not a first visit: the save is there but could not be read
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
  bossfall_page_note: function (message, cause) {
    if (Module.page) Module.page.note(UTF8ToString(message), UTF8ToString(cause));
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
  bossfall_page_audio_command: function (op, handle, channel, clip, loop, volume, pan) {
    Module.page.audioCommand(op, handle, channel, clip, loop, volume, pan);
  },
  bossfall_page_replay_link: function () {
    // A link "...#replay=CODE" opens straight into watching that replay; the
    // fragment is taken once, so a reload after it plays the game.
    var code = null;
    try {
      var hash = globalThis.location ? location.hash : '';
      if (hash.indexOf('#replay=') === 0) {
        code = decodeURIComponent(hash.substring(8));
        history.replaceState(null, '', location.pathname + location.search);
      }
    } catch (e) {
      code = null;
    }
    return code === null ? 0 : allocateUTF8(code);
  },
  bossfall_page_share_replay: function (code) {
    var link = location.origin + location.pathname + '#replay=' + UTF8ToString(code);
    if (Module.page && Module.page.shareReplay) Module.page.shareReplay(link);
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).catch(function () {});
        return 1;
      }
    } catch (e) {}
    return 0;
  },
  bossfall_page_quit: function () {
    if (Module.page) Module.page.quit();
  },
});
