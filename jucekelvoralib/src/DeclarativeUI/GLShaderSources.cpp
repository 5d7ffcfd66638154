#include "jucekelvoralib/src/DeclarativeUI/GLShaderSources.h"

namespace JuceKelvoraLib::GLUtils
{
namespace
{
const char* const kPassThroughVertex = "void main()\n"
                                       "{\n"
                                       "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                       "    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * gl_Vertex;\n"
                                       "}\n";

const char* const kTextureFragment = "uniform sampler2D texture0;\n"
                                     "void main()\n"
                                     "{\n"
                                     "    gl_FragColor = texture2D(texture0, gl_TexCoord[0].st);\n"
                                     "}\n";

// The blur programs arrive with the widgets that draw through them.
const char* const kNothing = "nothing";

ShaderTable MakeTable()
{
    return {{
        {"Default Useless Shader", kNothing, kNothing},
        {"Blur Shader X", kPassThroughVertex, kNothing},
        {"Blur Shader Y", kPassThroughVertex, kNothing},
        {"Texture Shader", kPassThroughVertex, kTextureFragment},
        {"Convo Blur X", kPassThroughVertex, kNothing},
        {"Convo Blur Y", kPassThroughVertex, kNothing},
    }};
}
} // namespace

ShaderTable& GetShaderSources()
{
    static ShaderTable table = MakeTable();
    return table;
}

const std::string& GetPassThroughVertexSource()
{
    static const std::string source = kPassThroughVertex;
    return source;
}
} // namespace JuceKelvoraLib::GLUtils
