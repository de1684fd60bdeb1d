/*
 * Runs one command on the material registry file per call. RunMatEdit takes the leading options,
 * looks the command up in kCommands and calls it with a Context; the command loads the registry,
 * checks its arguments against it, changes it in memory and saves. Checks throw Refusal before the
 * save, so a refused command writes nothing. The record and preview commands also build the level
 * scene through the hooks: record stores the scene's materials in the registry, while preview
 * dresses the scene from it and writes only a picture.
 */
#include "tools/MatEditTool.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Random.h"
#include "themes/MatEditorExtenshion_LevelPatternSelector.h"
#include "themes/MaterialRegistryFile.h"
#include "themes/MaterialSelector.h"
#include "themes/MaterialSetter.h"
#include "themes/ThemeJson.h"

namespace swell::MatEditor {
namespace {

constexpr const char* kUsage =
    "usage: swell-matedit [--file REGISTRY.json] COMMAND [ARGS]\n"
    "  list                                 patterns (position, number, name) and entries\n"
    "  show ENTRY                           one entry's material lists as stored (JSON)\n"
    "  add-pattern NAME                     append a pattern, numbered by the pattern count\n"
    "  rename-pattern NUMBER NAME           rename the pattern with that number\n"
    "  clear-pattern NUMBER                 remove the pattern with that number; later ones move up\n"
    "  remove-entry ENTRY                   free an entry's slot; other entries keep their positions\n"
    "  set-key ENTRY KEY                    change an entry's key (\"Root/.../Object::RendererKind\")\n"
    "  resize ENTRY PATTERN SIZE            resize the entry's material list for a pattern\n"
    "  replace ENTRY PATTERN SLOT MATERIAL  put MATERIAL into element SLOT of that list\n"
    "  replace-material ENTRY PATTERN FROM MATERIAL\n"
    "                                       replace the first material named FROM (null: the first empty element)\n"
    "  record PATTERN                       record the authored scene's materials as the pattern's lists\n"
    "  preview PATTERN OUT.png [--width W] [--height H] [--frames N]\n"
    "                                       dress the scene with the pattern and write a screenshot\n"
    "ENTRY is a registry position and PATTERN a pattern position, as `list` shows them; NUMBER is a\n"
    "pattern's number. MATERIAL is JSON, e.g. '{\"name\":\"Sand_Night\",\"shader\":\"toon\",\n"
    "\"colors\":{\"_Color\":\"#8E9BC9\",\"_SColor\":\"#4A5587\"}}', or null for an empty element.\n"
    "Default file: assets/themes/MaterialInstallerData.json\n";

constexpr int kMaxMaterialSlots = 64;   // far more than any renderer has

// A refusal: the message goes to stderr and the run exits 1 with the file untouched.
struct Refusal {
    std::string message;
};

// What a command gets to work with. The two pointers borrow RunMatEdit's arguments, so a Context
// must not outlive that call.
struct Context {
    std::string path = kDefaultRegistryPath;
    std::vector<std::string> args;   // the command and its arguments
    const MatEditHooks* hooks = nullptr;
    std::ostream* out = nullptr;
};

// The whole text must be a number that fits an int: "-3" passes, while "", "12x", "+3" and an
// overflowing value fail. `v` is only meaningful after a true return.
bool ParseInt(const std::string& s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Does not check that argument `i` exists; callers check the argument count first.
int IntArg(const Context& c, size_t i, const char* what) {
    int v = 0;
    if (!ParseInt(c.args[i], v)) throw Refusal{std::string(what) + " must be an integer, got \"" + c.args[i] + "\""};
    return v;
}

// The command itself is args[0], hence the extra one: "resize 3 0 4" holds four strings for a
// count of 3.
void NeedArgs(const Context& c, size_t count) {
    if (c.args.size() != count + 1)
        throw Refusal{c.args[0] + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + "; see --help"};
}

// An empty string counts as blank too, because nothing other than white space is found in it.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

std::shared_ptr<MaterialInstallerData> Load(const Context& c) {
    std::string error;
    auto data = LoadMaterialInstallerData(c.path, error);
    if (!data) throw Refusal{"cannot load " + error};
    return data;
}

void Save(const Context& c, const MaterialInstallerData& data) {
    std::string error;
    if (!SaveMaterialInstallerData(c.path, data, error)) throw Refusal{error};
}

// Takes a position in the pattern list, not a pattern's number; PatternNumberPosition handles
// numbers.
int PatternArg(const Context& c, const MaterialInstallerData& data, size_t i) {
    int p = IntArg(c, i, "PATTERN");
    if (!data.SupportPatternIndex(p))
        throw Refusal{"no pattern at position " + std::to_string(p) + " (the registry has " +
                      std::to_string(data.SupportPatternsCount()) + "; see list)"};
    return p;
}

// The entry returned is shared with `data`, so a command can change it in place and then save
// `data`.
std::shared_ptr<PropertyField> EntryArg(const Context& c, const MaterialInstallerData& data, size_t i) {
    int e = IntArg(c, i, "ENTRY");
    auto field = data.Read(e);
    if (!field)
        throw Refusal{"no entry at position " + std::to_string(e) + " (a free slot, or outside 0.." +
                      std::to_string(int(data.allProps.size()) - 1) + "; see list)"};
    return field;
}

// A number need not equal its position: with patterns numbered 0 and 2, number 2 is at position 1.
// Returns the first match, or -1 if there is none.
int PatternNumberPosition(const MaterialInstallerData& data, int number) {
    for (size_t i = 0; i < data.listName.size(); ++i)
        if (data.listName[i].index == number) return int(i);
    return -1;
}

// A null result is a valid answer, the empty element asked for with the argument null; bad input
// throws instead. The cache lives for this one read, so the material is not shared with equal ones
// in the registry.
MaterialPtr MaterialArg(const Context& c, size_t i) {
    Json j;
    std::string error;
    if (!ParseJsonText(c.args[i], j, error)) throw Refusal{"MATERIAL is not JSON: " + error};
    MaterialCache cache;
    MaterialPtr m;
    if (!ReadMaterial(j, "MATERIAL", cache, m, error)) throw Refusal{error};
    return m;
}

// Keeps three cases apart: no list at all, a list of size zero, and a list with empty elements,
// which show as "-", as in "Sand_Day, -".
std::string MaterialNames(const MaterialsArray* list) {
    if (!list) return "(empty slot)";
    if (list->Size() == 0) return "(no materials)";
    std::string s;
    for (auto& m : *list) s += (s.empty() ? "" : ", ") + (m ? m->name : std::string("-"));
    return s;
}

// ---- commands ----------------------------------------------------------------------------

void List(const Context& c) {
    NeedArgs(c, 0);
    auto data = Load(c);
    std::ostream& o = *c.out;
    o << "patterns (position, number, name):\n";
    for (size_t i = 0; i < data->listName.size(); ++i)
        o << "  " << i << "  #" << data->listName[i].index << "  " << data->ReadIndex(int(i)) << "\n";
    o << "entries (position, key):\n";
    // Free slots are printed as well, so that each position shown is the one the other commands
    // take as ENTRY.
    for (size_t i = 0; i < data->allProps.size(); ++i) {
        auto& f = data->allProps[i];
        if (PropertyField::IsNullOrEmpty(f)) {
            o << "  " << i << "  (free)\n";
            continue;
        }
        o << "  " << i << "  " << f->Lable() << "  (" << f->SupportSchemes() << " schemes)\n";
        for (int s = 0; s < f->SupportSchemes(); ++s)
            o << "       " << s << " " << data->ReadIndex(s) << ": " << MaterialNames(f->_materialsScheme[size_t(s)].get())
              << "\n";
    }
}

void Show(const Context& c) {
    NeedArgs(c, 1);
    auto data = Load(c);
    auto field = EntryArg(c, *data, 1);
    // Wraps the entry in a registry of its own, so that it prints in the file's format together
    // with the pattern names.
    MaterialInstallerData one;
    one.listName = data->listName;
    one.allProps = {field};
    *c.out << MaterialInstallerDataToJson(one);
}

void AddPattern(const Context& c) {
    NeedArgs(c, 1);
    const std::string& name = c.args[1];
    if (IsBlank(name)) throw Refusal{"a pattern needs a name"};
    auto data = Load(c);
    // A name that exists already is no refusal: the command ends normally without saving, so
    // repeating it does no harm.
    for (size_t i = 0; i < data->listName.size(); ++i)
        if (data->listName[i].name == name) {
            *c.out << "pattern \"" << name << "\" exists at position " << i << "; nothing changed\n";
            return;
        }
    data->WriteIndex(name);
    Save(c, *data);
    *c.out << "added pattern \"" << name << "\" at position " << data->SupportPatternsCount() - 1 << " (#"
           << data->listName.back().index << ")\n";
}

void RenamePattern(const Context& c) {
    NeedArgs(c, 2);
    int number = IntArg(c, 1, "NUMBER");
    const std::string& name = c.args[2];
    if (IsBlank(name)) throw Refusal{"a pattern needs a name"};
    auto data = Load(c);
    // WriteIndex would append a pattern for an unknown number; renaming must not.
    int pos = PatternNumberPosition(*data, number);
    if (pos < 0) throw Refusal{"no pattern numbered #" + std::to_string(number) + " (see list)"};
    data->WriteIndex(number, name);
    Save(c, *data);
    *c.out << "pattern #" << number << " at position " << pos << " is now \"" << name << "\"\n";
}

void ClearPattern(const Context& c) {
    NeedArgs(c, 1);
    int number = IntArg(c, 1, "NUMBER");
    auto data = Load(c);
    int pos = PatternNumberPosition(*data, number);
    if (pos < 0) throw Refusal{"no pattern numbered #" + std::to_string(number) + " (see list)"};
    if (data->SupportPatternsCount() == 1) throw Refusal{"the registry needs at least one pattern"};
    // Only the pattern list closes up. With patterns A, B and C, clearing B puts C at position 1,
    // where it is paired with the material lists stored at position 1.
    data->ClearIndex(number);
    Save(c, *data);
    *c.out << "removed pattern #" << number << " from position " << pos
           << "; later patterns moved up one position, the entries' lists did not move\n";
}

void RemoveEntry(const Context& c) {
    NeedArgs(c, 1);
    auto data = Load(c);
    auto field = EntryArg(c, *data, 1);
    int pos = data->ReadPropertyIndex(field);
    // `field` shares ownership of the entry, so its label can still be printed once the slot is
    // free.
    data->RemoveProperty(pos);
    Save(c, *data);
    *c.out << "removed entry " << pos << " (" << field->Lable() << "); its slot is free\n";
}

void SetKey(const Context& c) {
    NeedArgs(c, 2);
    const std::string& key = c.args[2];
    // Only the "::" separator and a non-blank text are required; the path and the renderer kind
    // are not checked against a scene.
    if (key.find("::") == std::string::npos || IsBlank(key))
        throw Refusal{"a key reads \"Root/.../Object::RendererKind\", got \"" + key + "\""};
    auto data = Load(c);
    auto field = EntryArg(c, *data, 1);
    // Setters find their entry by key, so two entries must not share one. Setting an entry's
    // present key again passes, because the entry found is then the same one.
    if (auto other = data->Read(key); other && other != field)
        throw Refusal{"entry " + std::to_string(data->ReadPropertyIndex(other)) + " has that key already"};
    field->_objectFullName = key;
    Save(c, *data);
    *c.out << "entry " << c.args[1] << " is now " << key << "\n";
}

// The material list of one entry for one pattern, as ENTRY PATTERN name it in the arguments;
// Edit() applies a change to it and saves.
struct ListEdit {
    std::shared_ptr<MaterialInstallerData> data;
    std::shared_ptr<PropertyField> field;
    int pattern = 0;
    std::shared_ptr<MaterialsArray> list;

    // Checks the count first, since the lines after it index the arguments. ENTRY and PATTERN are
    // at 1 and 2 for each command that uses this type; the remaining arguments are left to the
    // command.
    ListEdit(const Context& c, size_t argCount) {
        NeedArgs(c, argCount);
        data = Load(c);
        field = EntryArg(c, *data, 1);
        pattern = PatternArg(c, *data, 2);
        list = field->ReadArray(pattern);
        if (!list) {   // an empty slot read from the file
            // Puts an empty list in place so that `list` can be used by the command. This happens
            // in memory only, so a refusal of a later argument leaves the slot in the file as it
            // was.
            field->WriteArray({}, pattern);
            list = field->ReadArray(pattern);
        }
    }
    template <class Change>
    void Edit(const Context& c, Change change) {
        // `list` is the object the entry in `data` holds, so the change is part of what Save
        // writes. If the change throws, the save is not reached.
        change(*list);
        Save(c, *data);
        *c.out << field->Lable() << " / " << data->ReadIndex(pattern) << ": " << MaterialNames(list.get()) << "\n";
    }
};

void Resize(const Context& c) {
    ListEdit e(c, 3);
    int size = IntArg(c, 3, "SIZE");
    // Zero is allowed and leaves a list without elements.
    if (size < 0 || size > kMaxMaterialSlots)
        throw Refusal{"SIZE must lie in 0.." + std::to_string(kMaxMaterialSlots)};
    e.Edit(c, [&](MaterialsArray& list) { list.ChangeArraySize(size); });
}

void Replace(const Context& c) {
    ListEdit e(c, 4);
    int slot = IntArg(c, 3, "SLOT");
    MaterialPtr to = MaterialArg(c, 4);
    // With an empty list no SLOT is valid, not even 0, so the list has to be resized before
    // anything can be put into it.
    if (slot < 0 || slot >= e.list->Size())
        throw Refusal{"SLOT must lie in 0.." + std::to_string(e.list->Size() - 1) + " (resize the list first)"};
    e.Edit(c, [&](MaterialsArray& list) { list.Replace(slot, to); });
}

void ReplaceMaterial(const Context& c) {
    ListEdit e(c, 4);
    MaterialPtr to = MaterialArg(c, 4);
    const std::string& fromName = c.args[3];
    // The word null stands for an empty element even if some material has that name. Otherwise the
    // first element with exactly this name is taken, and empty elements are skipped before their
    // name is read.
    auto from = std::find_if(e.list->begin(), e.list->end(),
                             [&](const MaterialPtr& m) { return fromName == "null" ? !m : (m && m->name == fromName); });
    if (from == e.list->end())
        throw Refusal{fromName == "null" ? "the list has no empty element"
                                         : "the list has no material named \"" + fromName + "\""};
    // A copy, because a reference into the list would change as soon as Replace overwrites that
    // element.
    MaterialPtr match = *from;
    e.Edit(c, [&](MaterialsArray& list) { list.Replace(match, to); });
}

// Builds the authored scene inside a build scope and points its selector at `data`; no
// creation call has run yet, so renderers show the materials the scene authored.
MaterialSelector& BuildAuthoredScene(const Context& c, Runtime& rt, const std::shared_ptr<MaterialInstallerData>& data) {
    // A fixed seed makes random choices during the build come out the same on every run.
    Random::Seed(1);
    // The scope is left open on return. Preview closes it once its pattern is selected; Record
    // never does, since it wants the materials as authored.
    rt.scene.BeginBuild();
    c.hooks->buildLevel(rt.scene);
    MaterialSelector* selector = MaterialSelector::Self();
    if (!selector) throw Refusal{"the level scene has no MaterialSelector (does its builder call InstallThemes?)"};
    // The setters were bound by key to the registry the scene was installed with. Once the
    // selector points at `data`, each of them has to be bound again, or it would go on using
    // entries of the other registry.
    selector->data = data;
    // A reference whose setter is gone yields null and is skipped.
    for (auto& ref : selector->allSetters)
        if (MaterialSetter* s = ref.Get()) s->RestoreRegistration(*data);
    return *selector;
}

void Record(const Context& c) {
    NeedArgs(c, 1);
    if (!c.hooks->buildLevel)
        throw Refusal{"record needs the authored level scene, which this build does not have yet (tools/MatEditHooks.cpp)"};
    auto data = Load(c);
    int p = PatternArg(c, *data, 1);
    size_t before = 0, after = 0;
    // Counts the used entries, not the slots, because a new entry may fill a free slot. With 40
    // before and 43 after Rehash, 3 are reported as new.
    for (auto& f : data->allProps) before += !PropertyField::IsNullOrEmpty(f);
    Runtime rt;
    MaterialSelector& selector = BuildAuthoredScene(c, rt, data);
    // Must be set before Rehash, which records into the selected pattern.
    selector.selectedIndex = p;
    selector.Rehash();
    for (auto& f : data->allProps) after += !PropertyField::IsNullOrEmpty(f);
    Save(c, *data);
    *c.out << "recorded " << selector.allSetters.size() << " setters as pattern " << p << " \"" << data->ReadIndex(p)
           << "\" (" << after - before << " new entries)\n";
    // A pattern whose list was never recorded dresses the renderers with no materials at all.
    for (auto& f : data->allProps) {
        if (PropertyField::IsNullOrEmpty(f)) continue;
        for (int q = 0; q < data->SupportPatternsCount(); ++q) {
            // An entry can hold fewer lists than there are patterns, so the position is tested
            // before it is used. With three patterns and one filled list, notes appear for
            // patterns 1 and 2.
            auto* list = q < f->SupportSchemes() ? f->_materialsScheme[size_t(q)].get() : nullptr;
            if (!list || list->Size() == 0)
                *c.out << "note: " << f->Lable() << " has no materials for pattern " << q << " \"" << data->ReadIndex(q)
                       << "\"; record that pattern too\n";
        }
    }
}

void Preview(const Context& c) {
    Context cmd = c;
    int width = 360, height = 640, frames = 30;
    // Options start after the command, PATTERN and OUT.png. With fewer arguments the loop does not
    // run, and the count check after it refuses the command.
    for (size_t i = 3; i < c.args.size(); ++i) {
        const std::string& a = c.args[i];
        // An option given last, without a value, fails this test and is refused as unknown.
        if ((a == "--width" || a == "--height" || a == "--frames") && i + 1 < c.args.size()) {
            int v = 0;
            if (!ParseInt(c.args[i + 1], v) || v <= 0 || v > 8192)
                throw Refusal{a + " must be a positive integer up to 8192, got \"" + c.args[i + 1] + "\""};
            (a == "--width" ? width : a == "--height" ? height : frames) = v;
            ++i;
        } else {
            throw Refusal{"unknown preview option \"" + a + "\""};
        }
    }
    if (c.args.size() < 3) throw Refusal{"preview takes PATTERN OUT.png; see --help"};
    const std::string& png = c.args[2];
    // Five characters leave at least one before ".png". The comparison is case-sensitive, so
    // "a.PNG" is refused.
    if (png.size() < 5 || png.compare(png.size() - 4, 4, ".png") != 0) throw Refusal{"OUT must name a .png file"};
    if (!c.hooks->buildLevel || !c.hooks->capture)
        throw Refusal{"preview needs the authored level scene and the offscreen renderer, which this build does not "
                      "have yet (tools/MatEditHooks.cpp)"};
    auto data = Load(c);
    int p = PatternArg(c, *data, 1);
    Runtime rt;
    // A Ref and not a plain reference, because the frames run below could destroy the selector; it
    // is tested again after them.
    Ref<MaterialSelector> selector = &BuildAuthoredScene(c, rt, data);
    selector->selectedIndex = p;
    // The level's chooser would draw a pattern on the first frame: make it pick this one.
    if (auto* chooser = rt.scene.FindComponentInScene<MatEditorExtenshion_LevelPatternSelector>())
        chooser->forcePatternIndex = p;
    // Creation calls wait for the end of the build, so the selector and the chooser must both have
    // their pattern by now.
    rt.scene.EndBuild();
    HeadlessLoop loop(rt);
    loop.Run(frames);
    if (!selector) throw Refusal{"the level scene lost its MaterialSelector while running"};
    // Applies the pattern again after the frames, so the picture shows it even if materials were
    // changed during the run.
    selector->LoadMaterialsPattern();
    std::string error;
    if (!c.hooks->capture(rt, png, width, height, error)) throw Refusal{"cannot write " + png + ": " + error};
    *c.out << "pattern " << p << " \"" << data->ReadIndex(p) << "\" written to " << png << "\n";
}

// Ties a command word to its function. Each function checks its own argument count and reports
// trouble by throwing Refusal.
struct Command {
    const char* name;
    void (*run)(const Context&);
};
// Searched from the top for an exact match. A new command needs a row here and a line in kUsage,
// which is separate text.
constexpr Command kCommands[] = {
    {"list", List},
    {"show", Show},
    {"add-pattern", AddPattern},
    {"rename-pattern", RenamePattern},
    {"clear-pattern", ClearPattern},
    {"remove-entry", RemoveEntry},
    {"set-key", SetKey},
    {"resize", Resize},
    {"replace", Replace},
    {"replace-material", ReplaceMaterial},
    {"record", Record},
    {"preview", Preview},
};

}  // namespace

// `args` starts with the options or the command, without the program's name. Returns 0 on success
// or help, 1 for a refused command and 2 for wrong usage, which also prints the usage text to
// `err`.
int RunMatEdit(const std::vector<std::string>& args, const MatEditHooks& hooks, std::ostream& out, std::ostream& err) {
    Context c;
    c.hooks = &hooks;
    c.out = &out;
    for (size_t i = 0; i < args.size(); ++i) {
        // Options of the tool count only before the command; everything after it goes to the
        // command untouched, which is how preview gets its "--width". If "--file" is repeated, the
        // last path wins.
        if (c.args.empty() && args[i] == "--file") {
            if (i + 1 >= args.size()) {
                err << "swell-matedit: --file needs a path\n" << kUsage;
                return 2;
            }
            c.path = args[++i];
        } else if (c.args.empty() && (args[i] == "--help" || args[i] == "-h")) {
            out << kUsage;
            return 0;
        } else {
            c.args.push_back(args[i]);
        }
    }
    if (c.args.empty()) {
        err << kUsage;
        return 2;
    }
    for (const Command& cmd : kCommands)
        if (c.args[0] == cmd.name) {
            // Only Refusal is caught here; any other exception passes on to the caller.
            try {
                cmd.run(c);
                return 0;
            } catch (const Refusal& r) {
                err << "swell-matedit: " << r.message << "\n";
                return 1;
            }
        }
    err << "swell-matedit: unknown command \"" << c.args[0] << "\"\n" << kUsage;
    return 2;
}

}  // namespace swell::MatEditor
