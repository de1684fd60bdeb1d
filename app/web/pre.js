// Runs before main: mounts the IndexedDB-backed data folder and loads it, so the store file
// of the last visit is there when the game opens it. Module.swellSync() writes the folder
// back (called after each store save); writes never overlap, and one asked for during a
// write runs after it. Module.swellSyncedWrites counts the writes finished.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/swell-data');
  FS.mount(IDBFS, {}, '/swell-data');
  addRunDependency('swell-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('swell: stored progress could not be read; starting fresh', err);
    removeRunDependency('swell-data');
  });
});
(function () {
  var writing = false, again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('swell: progress could not be stored', err);
      writing = false;
      Module.swellSyncedWrites++;
      if (again) write();
    });
  }
  Module.swellSyncedWrites = 0;
  Module.swellSync = function () { if (writing) again = true; else write(); };
})();
