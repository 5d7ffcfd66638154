/*
 * Holds the GLSL text of the library's shader programs and hands it out as a table built on first
 * use. The blur sources are assembled from a template per blur kind, with the axis and the name of
 * the size uniform pasted in, so the X and Y programs differ only there. The table can be modified
 * by its users, while the pass-through vertex source is also available as a constant of its own.
 */
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/GLShaderSources.h"

namespace JuceKelvoraLib::GLUtils
{
namespace
{
// Uses the fixed-function matrices and vertex attributes, which exist in compatibility contexts
// but not in a core profile. It fills gl_TexCoord[0], which the fragment shaders here read.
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
    // A sigma of 2.5 truncates to 2, giving a reach of 4 and 9 texture reads, with the outermost
    // weight exp(-16 / 12.5), about 0.28. A sigma below 1 gives reach 0 and takes the early
    // return, which also keeps a zero sigma out of the division. Doing the axes separately costs
    // 18 reads for this sigma instead of 81. The step text is pasted into the loop, so it must be
    // written in terms of offset and the same size name.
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

// The near-flat blur of the blurable component, one axis per program: steps =
// trunc(min(0.7 R, pi sqrt(R))) taps either side, R / steps pixels apart, each weighted just
// below 1 and all scaled by bloom / (2 steps + 1). Below one step the texel times bloom.
std::string Blur(const std::string& sizeName, const std::string& axis)
{
    // At R = 10 the smaller bound is 7, so 7 taps either side lie about 1.43 pixels apart and t is
    // bloom / 15, one share for each of the 15 reads. At R = 100 the square root bound wins with
    // 31 taps, which limits the cost of wide blurs. At R = 1 steps is 0, so t equals bloom and the
    // loop is skipped, avoiding a division by zero in R / steps. Unlike the step text above, axis
    // is only a direction; the distance is multiplied in here.
    return "uniform sampler2D texture0;\n"
           "uniform float " + sizeName + ";\n"
           "uniform float blurSize;\n"
           "uniform float bloom;\n"
           "void main()\n"
           "{\n"
           "    float pi = 3.141592653589793;\n"
           "    float e = 1.0 / " + sizeName + ";\n"
           "    float R = max(blurSize, 0.0);\n"
           "    float steps = floor(min(0.7 * R, pi * sqrt(R)));\n"
           "    float t = bloom / (2.0 * steps + 1.0);\n"
           "    vec2 origin = gl_TexCoord[0].st;\n"
           "    vec4 sum = texture2D(texture0, origin) * t;\n"
           "    if (steps >= 1.0)\n"
           "    {\n"
           "        float r = R / steps;\n"
           "        for (float i = 1.0; i <= steps; i += 1.0)\n"
           "        {\n"
           "            float v = (cos(float(i) / (steps + float(1)) / pi) + float(1)) * 0.5;\n"
           "            vec2 offset = " + axis + " * (i * e * r);\n"
           "            sum += texture2D(texture0, origin + offset) * v * t;\n"
           "            sum += texture2D(texture0, origin - offset) * v * t;\n"
           "        }\n"
           "    }\n"
           "    gl_FragColor = sum;\n"
           "}\n";
}

// Stands in both source slots of an entry that has no GLSL program.
const char* const kNothing = "nothing";

ShaderTable MakeTable()
{
    return {{
        {"Default Useless Shader", kNothing, kNothing},
        {"Blur Shader X", kPassThroughVertex, Blur("width", "vec2(1.0, 0.0)")},
        {"Blur Shader Y", kPassThroughVertex, Blur("height", "vec2(0.0, 1.0)")},
        {"Texture Shader", kPassThroughVertex, kTextureFragment},
        {"Convo Blur X", kPassThroughVertex, ConvolutionBlur("width", "vec2(offset / width, 0.0)")},
        {"Convo Blur Y", kPassThroughVertex, ConvolutionBlur("height", "vec2(0.0, offset / height)")},
    }};
}
} // namespace

// Callers share one mutable table, so a change made through the reference is seen by everyone who
// asks later. Its construction is thread-safe, but later changes are not synchronised here.
ShaderTable& GetShaderSources()
{
    static ShaderTable table = MakeTable();
    return table;
}

const std::string& GetPassThroughVertexSource()
{
    // A separate copy, so changing a vertex source in the table does not alter what this returns.
    static const std::string source = kPassThroughVertex;
    return source;
}
} // namespace JuceKelvoraLib::GLUtils
