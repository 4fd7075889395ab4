// Matrix and vector helpers: row-vector matrices (p' = p M), left-handed,
// single precision throughout.
#include <cmath>

#include "platform/gpu/d3dx8.h"

// Builds and combines 4x4 transforms whose translation sits in the fourth row, so in a product the
// left matrix acts first. The builders start from an identity or zero matrix and fill in the
// entries that differ, and each function returns out so that calls can be nested. Multiply and
// inverse gather their result in a local before writing it, and the look-at view is assembled from
// normalise, cross and dot. No state is shared between calls, and the inverse alone can fail.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX();
    out->_11 = out->_22 = out->_33 = out->_44 = 1;
    return out;
}

// The order matters: scaling by 2 times translation by 5 takes x = 1 to 7, while the reverse
// product takes it to 12.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // The product is gathered here because out may be the same matrix as a or b.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] +
                        a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

// Inverse by cofactors: the 2x2 minors of the top and bottom row pairs.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* in) {
    // This is a reference into the input, not a copy; out may still be the input because it is
    // written last.
    const float(&a)[4][4] = in->m;
    // s0 to s5 are the minors of rows 0 and 1 for the column pairs 01, 02, 03, 12, 13 and 23; c0
    // to c5 are the same for rows 2 and 3.
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each top minor meets the bottom minor of the two other columns. For a scaling by 2, 4, 1
    // this is s0 * c5 = 8 * 1 = 8.
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The determinant is stored before the test, so the caller gets it even when no inverse
    // exists.
    if (determinant) *determinant = det;
    // The test is for exact zero, so a nearly singular matrix still goes through; on failure out
    // is left unchanged.
    if (det == 0 || !std::isfinite(det)) return nullptr;
    float k = 1 / det;
    D3DXMATRIX r;
    // Each entry is a cofactor, already transposed, over the determinant. For the scaling by 2, 4,
    // 1 this one is 4 * 1 / 8 = 0.5.
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

// The angle is in radians. A quarter turn takes +z to +x, as the third row becomes (1, 0, 0).
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->_11 = c;
    out->_13 = -s;
    out->_31 = s;
    out->_33 = c;
    return out;
}

static D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

static float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    D3DXVECTOR3 z = *at - *eye;
    D3DXVec3Normalize(&z, &z);
    // With up parallel to z this is the zero vector, which normalising keeps, so the x and y
    // columns end up zero.
    D3DXVECTOR3 x = cross(*up, z);
    D3DXVec3Normalize(&x, &x);
    // z and x are perpendicular unit vectors here, so y has unit length without normalising.
    D3DXVECTOR3 y = cross(z, x);
    D3DXMatrixIdentity(out);
    // The axes go into the columns, so that a row vector times the matrix yields its dot product
    // with each axis.
    out->_11 = x.x;
    out->_21 = x.y;
    out->_31 = x.z;
    out->_12 = y.x;
    out->_22 = y.y;
    out->_32 = y.z;
    out->_13 = z.x;
    out->_23 = z.y;
    out->_33 = z.z;
    // This moves the eye to the origin. An eye at (0, 0, -5) looking along +z gives _43 = 5, so
    // the world origin lies 5 ahead.
    out->_41 = -dot(x, *eye);
    out->_42 = -dot(y, *eye);
    out->_43 = -dot(z, *eye);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar) {
    float yScale = 1 / std::tan(fovY / 2);
    *out = D3DXMATRIX();
    out->_11 = yScale / aspect;
    out->_22 = yScale;
    // Depth runs from 0 at zNear to 1 at zFar, which must differ. With 1 and 101, _33 is 1.01 and
    // _43 is -1.01: z = 1 gives 0, and z = 101 gives 101, or 1 after division by w.
    out->_33 = zFar / (zFar - zNear);
    // w receives the view-space z, which the perspective division then uses.
    out->_34 = 1;
    out->_43 = -zNear * zFar / (zFar - zNear);
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    // The length and all three quotients are computed before out is written, so out may be v.
    float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (length == 0) {
        *out = D3DXVECTOR3();
        return out;
    }
    *out = D3DXVECTOR3(v->x / length, v->y / length, v->z / length);
    return out;
}
