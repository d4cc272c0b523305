// The calls from the game into the page's JavaScript (platform/web/page_library.js,
// linked into the module), and from the page into the game (the exported
// bossfall_web_* functions of platform/web/web_platform.cpp).
//
// Strings are UTF-8, owned by the caller for the length of the call.
#pragma once

extern "C" {

// The sprite numbered `id` is the SVG `file` (under the site's folder), `width` x `height` canvas units.
void bossfall_page_sprite(int id, const char* file, float width, float height);
// Draws a frame: `count` commands of platform::CanvasRenderer::kRecordFloats floats, the texts they
// name by index, and an overlay text over a dimmed screen when not empty.
void bossfall_page_present(const float* commands, int count, const char* const* texts, const char* overlay);

// The text stored under `key` in local storage, allocated with malloc (the caller frees it), or
// nullptr when there is none; `*failed` is 1 when storage could not be read (then nullptr too).
char* bossfall_page_storage_read(const char* key, int* failed);
// 1 when `value` is stored under `key`, 0 when the browser refused (quota, private mode).
int bossfall_page_storage_write(const char* key, const char* value);
void bossfall_page_storage_remove(const char* key);
// Tells the player on the screen about their save (it cannot be written, it is of a newer
// version...). With a `cause`, the note is shown once per browser session for that cause,
// so a reload does not repeat it; with "" every time.
void bossfall_page_note(const char* message, const char* cause);

// A scene has been loaded (the page tells its tests, see window.bossfallScene).
void bossfall_page_scene(const char* name);

// The sample rate of the page's audio output (the audio context is made, suspended, if it
// was not yet); 0 when the browser has no Web Audio.
int bossfall_page_audio_rate();

// 1 when the page mixes its sound in an audio worklet (platform/web/worklet_audio.h), 0 when
// the module's own mixer is to be pulled (platform/web/web_audio.h) or there is no sound.
int bossfall_page_audio_worklet();
// The clip numbered `id` is to be synthesised from its recipe (`count` floats of
// platform/audio/recipe_wire.h) and handed to the worklet.
void bossfall_page_audio_synthesize(int id, const float* recipe, int count);
// A command for the worklet's mixer, in the game's order: 0 play (the voice `handle` plays
// clip `clip` on `channel`, -1 for a free one, looping or not, at `volume`), 1 stop `handle`,
// 2 set the volume of `handle`.
void bossfall_page_audio_command(int op, int handle, int channel, int clip, int loop, float volume, float pan);

// The code of the replay the page's link opens ("#replay=CODE"), allocated with malloc (the
// caller frees it), or nullptr; the page forgets it once read.
char* bossfall_page_replay_link();
// Hands on the link that opens this replay's code (to the clipboard); 1 when it could.
int bossfall_page_share_replay(const char* code);

// The game asked to quit: the page leaves it.
void bossfall_page_quit();
}
