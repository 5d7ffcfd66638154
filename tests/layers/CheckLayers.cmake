# Fails when a source file of a lower layer includes a header of a higher one, or when a file of
# the UI library lies in a folder that no layer lists.
# Usage: cmake -DROOT=<tree> -P CheckLayers.cmake
# Layers from the bottom; folders of one layer are separated by "|". A file may include its
# own layer and the layers below it. Includes are read in their quoted, library-rooted form.
set(VEXO_LAYERS
  "basictools"
  # The MIDI devices registry and the USB watcher: the foundation's only folder with JUCE.
  "basictools/mididevices"
  "ziptool"
  "platform"
  "enginelib|processors"
  # The UI library, from the bottom: the look and feel, the shared seams and the models; the
  # view base and the builder; the widgets; the dialogs; the browser's model (its result list
  # speaks the widgets' list events), folder by folder: the database, the records its parts
  # share, the scan, the filter categories, the projects, the playlists, the preset loader and
  # the controller, the facade that owns the parts; what is built on the widgets and the
  # dialogs (the tutorials ask through the message popup); the sound-design mode, which works on the
  # presets and the browser; the browser's views, which open its window; and the catalogue,
  # which names every element and so sits on all of them.
  "jucekelvoralib/src/LookAndFeel|jucekelvoralib/src/Support|jucekelvoralib/src/Project|jucekelvoralib/src/Preset|jucekelvoralib/src/Midi|jucekelvoralib/src/SampleBrowser"
  "jucekelvoralib/src/DeclarativeUI"
  "jucekelvoralib/src/widgets"
  "jucekelvoralib/src/dialogs"
  "jucekelvoralib/src/PresetBrowser/Database"
  "jucekelvoralib/src/PresetBrowser/Model"
  "jucekelvoralib/src/PresetBrowser/Scan"
  "jucekelvoralib/src/PresetBrowser/Filters"
  "jucekelvoralib/src/PresetBrowser/Projects"
  "jucekelvoralib/src/PresetBrowser/PlaylistModel"
  "jucekelvoralib/src/PresetBrowser/Presets"
  "jucekelvoralib/src/PresetBrowser/Controller"
  "jucekelvoralib/src/actions|jucekelvoralib/src/PresetWidgets|jucekelvoralib/src/MidiList|jucekelvoralib/src/Tutorials"
  "jucekelvoralib/src/sounddesign"
  "jucekelvoralib/src/PresetBrowserViews"
  "jucekelvoralib/src/Catalogue"
  "wrapperlib"
  "src")

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

# The layer index of a path relative to the root, -1 when no layer holds it. The longest folder
# that holds the path decides, so a sub-folder may sit above its parent.
function(vexo_layer_of path out)
  set(index 0)
  set(found -1)
  set(best 0)
  foreach(layer IN LISTS VEXO_LAYERS)
    string(REPLACE "|" ";" folders "${layer}")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}/" length)
      string(SUBSTRING "${path}" 0 ${length} prefix)
      if(prefix STREQUAL "${folder}/" AND length GREATER best)
        set(found ${index})
        set(best ${length})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
# The UI library is listed folder by folder: a file in a folder of no layer would go unchecked.
file(GLOB_RECURSE files "${ROOT}/jucekelvoralib/*.h" "${ROOT}/jucekelvoralib/*.cpp")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative "${ROOT}" "${file}")
  vexo_layer_of("${relative}" own)
  if(own EQUAL -1)
    list(APPEND violations "${relative} is in no layer")
  endif()
endforeach()
foreach(layer IN LISTS VEXO_LAYERS)
  string(REPLACE "|" ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative "${ROOT}" "${file}")
      vexo_layer_of("${relative}" own)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
        vexo_layer_of("${included}" target)
        if(target GREATER own)
          list(APPEND violations "${relative} includes ${included}")
        endif()
      endforeach()
      math(EXPR checked "${checked} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A lower layer includes a higher one, or a file is in no layer:\n  ${text}")
endif()
message(STATUS "Layers hold: ${checked} files checked")
