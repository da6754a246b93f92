// The window's check of its OpenGL context: the renderer needs 3.3 core, and an older or
// unreadable context is refused with a message that says which version it offers.
#include <gtest/gtest.h>

#include <string>

#include "gui_fixture.h"
#include "platform/sdl/gl_api.h"

namespace {

TEST(GlVersionError, RefusesContextsBelowThreePointThreeAndSaysWhatTheyOffer) {
    const struct {
        int version;
        const char* error;
    } cases[] = {
        {0, "cannot load OpenGL functions (the context reports no OpenGL version)"},
        {21, "cannot load OpenGL functions (the context offers OpenGL 2.1; the game needs 3.3)"},
        {30, "cannot load OpenGL functions (the context offers OpenGL 3.0; the game needs 3.3)"},
        {32, "cannot load OpenGL functions (the context offers OpenGL 3.2; the game needs 3.3)"},
        {33, ""},
        {46, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::SdlBackend::GlVersionError(c.version), c.error) << c.version;
}

class GlContextTest : public testing_support::WindowTest {};

#ifndef TARVEX_GLES
TEST_F(GlContextTest, TheWindowsContextOffersThreePointThreeAndItsEntryPointsWork) {
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_FALSE(epoxy_is_desktop_gl() == 0);
    // Entry points beyond GL 1.1 are found on their first call.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    EXPECT_NE(buffer, 0u);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
#endif

}  // namespace
