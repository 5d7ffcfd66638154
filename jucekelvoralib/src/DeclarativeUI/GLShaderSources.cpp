/*
 * Supplies GLSL sources as named pairs of vertex and fragment text. The two convolution blurs come
 * from one generator, called once per axis, and share the pass-through vertex source with the
 * texture shader. The table is assembled on first request and handed out by reference, so all
 * callers see the same strings.
 */
#include "jucekelvoralib/src/DeclarativeUI/GLShaderSources.h"

namespace JuceKelvoraLib::GLUtils
{
namespace
{
// Relies on GLSL's built-in fixed-function inputs: the matrices and texture coordinate set 0 must
// be set by the drawing code. The fragment sources read gl_TexCoord[0], which is written here.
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

// The separable Gaussian glow, one axis per program: 2 x trunc(sigma) texels either side,
// weights exp(-i^2 / (2 sigma^2)) normalised by their sum, scaled by glowMultiplier. The
// texel step is 1 / width (or 1 / height) of the drawn quad in texture coordinates.
std::string ConvolutionBlur(const std::string& sizeName, const std::string& step)
{
    // The int conversion drops the fraction: sigma 2.7 gives a reach of 4, so 9 samples, while the
    // weights still use 2.7. Below sigma 1 the reach is 0 and the texel is only scaled, which also
    // avoids dividing by a zero sigma or size. The step text is pasted in as code, so it may use
    // only names declared here, such as offset and the size uniform.
    return "uniform sampler2D sourceTexture;\n"
           "uniform float sigma;\n"
           "uniform float glowMultiplier;\n"
           "uniform float " + sizeName + ";\n"
           "void main()\n"
           "{\n"
           "    int reach = 2 * int(sigma);\n"
           "    vec2 origin = gl_TexCoord[0].st;\n"
           "    if (reach <= 0 || " + sizeName + " <= 0.0)\n"
           "    {\n"
           "        gl_FragColor = glowMultiplier * texture2D(sourceTexture, origin);\n"
           "        return;\n"
           "    }\n"
           "    float twoSigmaSquared = 2.0 * sigma * sigma;\n"
           "    vec4 sum = vec4(0.0);\n"
           "    float weights = 0.0;\n"
           "    for (int i = -reach; i <= reach; ++i)\n"
           "    {\n"
           "        float offset = float(i);\n"
           "        float weight = exp(-(offset * offset) / twoSigmaSquared);\n"
           "        sum += weight * texture2D(sourceTexture, origin + " + step + ");\n"
           "        weights += weight;\n"
           "    }\n"
           "    gl_FragColor = glowMultiplier * (sum / weights);\n"
           "}\n";
}

// The one-pass blurs arrive with the widgets that draw through them.
const char* const kNothing = "nothing";

ShaderTable MakeTable()
{
    // Each size name must match the one inside its step expression. With a width of 200,
    // neighbouring samples lie 0.005 apart in texture coordinates.
    return {{
        {"Default Useless Shader", kNothing, kNothing},
        {"Blur Shader X", kPassThroughVertex, kNothing},
        {"Blur Shader Y", kPassThroughVertex, kNothing},
        {"Texture Shader", kPassThroughVertex, kTextureFragment},
        {"Convo Blur X", kPassThroughVertex, ConvolutionBlur("width", "vec2(offset / width, 0.0)")},
        {"Convo Blur Y", kPassThroughVertex, ConvolutionBlur("height", "vec2(0.0, offset / height)")},
    }};
}
} // namespace

// The reference is not const: a change made through it is seen by every later caller.
ShaderTable& GetShaderSources()
{
    static ShaderTable table = MakeTable();
    return table;
}

const std::string& GetPassThroughVertexSource()
{
    // A separate string from those in the table, so changes to the table do not reach it; being
    // static, it outlives the call.
    static const std::string source = kPassThroughVertex;
    return source;
}
} // namespace JuceKelvoraLib::GLUtils
