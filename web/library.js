// Page functions that SDL's audio code calls but does not pull into the build by itself (the
// ports of Emscripten would; our SDL is built from Debian's sources). autoResumeAudioContext
// starts the sound with the first tap or key, which browsers require.
mergeInto(LibraryManager.library, {
  ash_page_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  ash_page_support: function () {},
});
