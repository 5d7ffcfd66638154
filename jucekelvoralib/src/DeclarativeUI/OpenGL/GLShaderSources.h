#pragma once

// The sources of the built-in GLSL programs the shared OpenGL context compiles on demand, by
// program number: 0 "Default Useless Shader" (never compiled), 1 "Blur Shader X",
// 2 "Blur Shader Y", 3 "Texture Shader", 4 "Convo Blur X", 5 "Convo Blur Y".

#include <array>
#include <string>

namespace JuceKelvoraLib::GLUtils
{
struct ShaderSource
{
    std::string mName;
    std::string mVertexSource;
    std::string mFragmentSource;
};

using ShaderTable = std::array<ShaderSource, 6>;

// The table the render state compiles from. Rows whose drawing arrives with their widgets
// hold a pass-through vertex shader and "nothing" as fragment source until then (1 and 2). The table
// may be replaced before a context compiles it (tests install programs of their own).
ShaderTable& GetShaderSources();
// The pass-through vertex shader of rows 1 to 5 (fixed-function matrices, texture set 0).
const std::string& GetPassThroughVertexSource();
} // namespace JuceKelvoraLib::GLUtils
