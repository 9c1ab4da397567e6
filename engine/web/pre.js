// Runs inside the program's module before anything else (linked with --pre-js).
//
// The data folder lives on IndexedDB: /data is mounted as IDBFS and filled from the
// browser's storage before main starts, and XDG_DATA_HOME points there, so the game
// finds its settings and store where it looks on a desktop. (In node the host's file
// system is used as it is.)
//
// After main hands the frame loop to the browser (engine/web/FrameLoop.cpp), the stack
// pointer goes back to where that hand-over happened and stays there, so the frames
// run below the frames of main that the loop's callbacks still use.
Module["preRun"] = Module["preRun"] || [];
Module["postRun"] = Module["postRun"] || [];
if (typeof window !== "undefined") {
  Module["preRun"].push(function () {
    ENV["XDG_DATA_HOME"] = "/data";
    // The page always has a screen: name SDL's driver for it, as a desktop would
    // name one with DISPLAY.
    ENV["SDL_VIDEODRIVER"] = "emscripten";
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("gb-idbfs");
    FS.syncfs(true, function (err) {
      if (err) console.error("The browser's storage could not be read: " + err);
      // The page notes which of the profile's writes it has read (its owner check).
      if (Module["gbOnStorageRead"]) Module["gbOnStorageRead"]();
      removeRunDependency("gb-idbfs");
    });
  });
}
Module["postRun"].push(function () {
  if (Module["gbStackPointer"]) stackRestore(Module["gbStackPointer"]);
});
