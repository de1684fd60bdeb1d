// Runs before main: mounts the IndexedDB-backed data folder and loads it, so the store file
// of the last visit is there when the game opens it. Module.swellSync() writes the folder
// back (called after each store save); writes never overlap, and one asked for during a
// write runs after it. Module.swellSyncedWrites counts the writes finished;
// Module.swellSyncPending() is true while one runs or waits.
// Storage blocked (private mode, IndexedDB refused) or full: the game plays on from memory,
// the page says once that progress will not be kept, and what was stored stays as it was:
// - when the folder could not be read, nothing is ever written back (a write would replace
//   the stored progress with a fresh start);
// - a write that fails (quota) is one IndexedDB transaction, so it changes nothing stored.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.swellStorageOff = false;
Module.swellStorageProblem = function (what, err) {
  console.warn('swell: ' + what, err && (err.message || err.name || err));
  if (Module.swellNotice) Module.swellNotice('storage', 'Progress will not be kept in this browser (its storage is blocked or full).');
};
// Module.swellDataChanged: a file in the folder was written, renamed or removed since the
// game last looked (it asks once a frame, which costs next to nothing next to listing the
// folder).
Module.swellDataChanged = false;
Module.preRun.push(function () {
  var inFolder = function (path) { return typeof path === 'string' && path.indexOf('/swell-data/') === 0; };
  var watch = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (inFolder(pathOf.apply(null, arguments))) Module.swellDataChanged = true;
      return result;
    };
  };
  watch('write', function (stream) { return stream && stream.path; });
  watch('rename', function (from, to) { return to; });
  watch('unlink', function (path) { return path; });
  FS.mkdir('/swell-data');
  FS.mount(IDBFS, {}, '/swell-data');
  addRunDependency('swell-data');
  var done = false;
  function finish(err) {
    if (done) return;
    done = true;
    if (err) {
      Module.swellStorageOff = true;
      Module.swellStorageProblem('stored progress could not be read; playing without storage', err);
    }
    removeRunDependency('swell-data');
  }
  try {
    FS.syncfs(true, finish);
  } catch (e) {
    finish(e);
  }
});
(function () {
  var writing = false, again = false;
  function write() {
    writing = true;
    again = false;
    var settle = function (err) {
      if (err) Module.swellStorageProblem('progress could not be stored', err);
      writing = false;
      Module.swellSyncedWrites++;
      if (again) write();
    };
    try {
      FS.syncfs(false, settle);
    } catch (e) {
      settle(e);
    }
  }
  Module.swellSyncedWrites = 0;
  Module.swellSyncPending = function () { return writing || again; };
  Module.swellSync = function () {
    if (Module.swellStorageOff) return;
    if (writing) again = true; else write();
  };
})();
