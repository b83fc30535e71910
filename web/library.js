// Page functions that SDL's audio code calls but does not pull into the build by itself (the
// ports of Emscripten would; our SDL is built from Debian's sources). autoResumeAudioContext
// starts the sound with the first tap or key, which browsers require.
mergeInto(LibraryManager.library, {
  ash_page_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  ash_page_support: function () {},

  // A real text field of the page over the game's text input (Window::ShowPageField): a tap on
  // it opens the phone's keyboard, which a canvas cannot. Invisible until it is being edited;
  // what is typed goes to the game as it is typed, Enter sends it.
  ash_field_show: function (x, y, w, h, canvasW, canvasH, text, limit) {
    var field = Module.ashField;
    if (!field) {
      field = Module.ashField = document.createElement('input');
      field.type = 'text';
      field.id = 'ash-field';
      field.autocomplete = 'off';
      field.autocapitalize = 'off';
      field.spellcheck = false;
      field.setAttribute('enterkeyhint', 'done');
      var tell = function (kind) { Module.ccall('ash_field_event', null, ['number', 'string'], [kind, field.value]); };
      field.addEventListener('focus', function () { field.classList.add('editing'); tell(0); });
      field.addEventListener('input', function () { tell(1); });
      field.addEventListener('blur', function () { field.classList.remove('editing'); tell(3); });
      // The game's own keys stay out of the field (SDL listens on the window).
      ['keydown', 'keyup', 'keypress'].forEach(function (type) {
        field.addEventListener(type, function (event) {
          event.stopPropagation();
          if (type === 'keydown' && event.key === 'Enter') {
            event.preventDefault();
            tell(2);
            field.blur();
          }
        });
      });
      document.body.appendChild(field);
    }
    // Canvas pixels to the page's: the canvas element shows the game letterboxed.
    var box = Module.canvas.getBoundingClientRect();
    var scale = Math.min(box.width / canvasW, box.height / canvasH);
    var left = box.left + (box.width - canvasW * scale) / 2, top = box.top + (box.height - canvasH * scale) / 2;
    field.style.left = (left + x * scale) + 'px';
    field.style.top = (top + y * scale) + 'px';
    field.style.width = (w * scale) + 'px';
    field.style.height = (h * scale) + 'px';
    field.style.fontSize = Math.max(16, h * scale * 0.4) + 'px';
    field.maxLength = limit > 0 ? limit : 524288;
    if (document.activeElement !== field) field.value = UTF8ToString(text);
    field.style.display = 'block';
  },
  ash_field_hide: function () {
    var field = Module.ashField;
    if (!field || field.style.display === 'none') return;
    if (document.activeElement === field) field.blur();
    field.style.display = 'none';
  },

  // The changed rectangles of the window's pixels (red first, opaque) onto the canvas, read
  // straight from the game's memory (Window.cpp, SendToDisplay). An ImageData over the memory
  // is made again only when the pixels move or the memory grows.
  ash_present: function (pixels, width, height, rects, count) {
    var canvas = Module.canvas;
    var page = Module.ashPresent;
    if (!page || page.canvas !== canvas) {
      page = Module.ashPresent = { canvas: canvas, context: canvas.getContext('2d', { alpha: false }) };
    }
    var buffer = HEAPU8.buffer;
    if (!page.image || page.buffer !== buffer || page.pixels !== pixels || page.image.width !== width ||
        page.image.height !== height) {
      page.image = new ImageData(new Uint8ClampedArray(buffer, pixels, width * height * 4), width, height);
      page.buffer = buffer;
      page.pixels = pixels;
    }
    for (var i = 0; i < count; ++i) {
      var r = (rects >> 2) + 4 * i;
      page.context.putImageData(page.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
  },

  // An exported game handed to the player: the share sheet where the phone has one for files,
  // else a download.
  ash_offer_file: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var name = path.split('/').pop();
    var blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    var download = function () {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    };
    var file = typeof File === 'function' ? new File([blob], name, { type: 'application/octet-stream' }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file] }).catch(function (err) { if (!err || err.name !== 'AbortError') download(); });
    } else {
      download();
    }
  },
  // The page's file picker for an exported game; the chosen file goes to the game as if dropped.
  ash_pick_file: function () {
    var picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.ashsave';
    picker.addEventListener('change', function () {
      var file = picker.files && picker.files[0];
      if (!file) return;
      file.arrayBuffer().then(function (bytes) {
        // Only the name's plain characters: the name the player's file has never steers a path.
        var name = file.name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '') || 'import.ashsave';
        try { FS.mkdir('/tmp/picked'); } catch (e) { /* there already */ }
        var path = '/tmp/picked/' + name;
        FS.writeFile(path, new Uint8Array(bytes));
        Module.ccall('ash_file_picked', null, ['string'], [path]);
      });
    });
    picker.click();
  },
});
