#pragma once

namespace tarvo::toolscreens {

// The scan button's picture as bare base64 PNG text (8-bit RGBA, 132 × 114): a grey outline
// camera with a small green dot.
inline constexpr const char* kScanIcon64Image =
    "iVBORw0KGgoAAAANSUhEUgAAAIQAAAByCAYAAACSj3mjAAAD6ElEQVR42u2dzZGjMBBGHQIhcNwjIfi0"
    "Z4egEHT0cTIgBELwZe6EQAiEQAhevKWdmprFIKAlteB9VV01NXYZjJ67W62/ywUhhBBCCCGEEEIIIYQQ"
    "QggF0f1+t6N1oz2V2OteLC0TH4RCGQhTYBS0VDwgNMPwBQUtFS9MPDMxwgfeAS8RG4hnTkaLJQKC+wII"
    "gEAAgQACAQQCCES3E1GYOnzjlK6U3I425PbrPZANrg1ebVGmAqGhIdRaEw2M8UIGb5CN1zAxYOBh52UG"
    "GLCwULicgTCRd/goJYFYSiDr0So6xcl6e5Vrg9lEU9I7zJEHCLrAmPPkpcRF5qasAYNOKMJN6XMFj8kw"
    "weNXC8W78NFKfPiAd0ijX5+/7WjdaE9nr7/tDi8xMIqXJwjFDxB+2uu1Ikm7AUQSIOZg+IICIGQSLuu6"
    "0a/cqJ/4br17rXHvrSLDYD1g+GcWILb30fsdhZ0+Vq3F0zssegmA+P++zUwPaY+1IQeNVsDw1wBi+X6v"
    "gUCYAuMKEEqBcCvC6wTjBLXkSm9ChlyekHJqXSeVX5BUysAwrGy8j9FuU43oPu/m3tOtHFGsInoJup1v"
    "EkffXsKm+Ybf5o32seYeUJja7hmiTiNbMX1QMnysLl2fDgjPMPEIsa2PS14fscKHunbTBoTn/lImwn0Y"
    "j1ylAIjwX7Re+GVeI97LdcFT1QARvgHmfpVX7ulcQLQpw8TG8NECRPyH/lDQ63logvUMQLQzeUOhAIhi"
    "Jp9oASJezcFclGjBi1UAEb5n0V+UaaaiWQNE+Idsd3qd5sdn9+5/1Y7PtRrgPSwQC+Gi3Bjr61DD2gsL"
    "myqA2H99K7U7y4Zd9LuNUHSp974+MhDv1pV+CFc5xaqNbug83PrKkwPxrrt5Eww9oqOXbj5F0u7nkYHo"
    "hRppzxZIjRB8PUAouf7eafhnfW5HBiLqfpMAARAAQcgACJJKkkq6nXQ7KUxRmKJ0Tek6FyAY3AII78SS"
    "4e+TAsEEGYDwDhtGEQxMoVPQ/WSS7UmBYBo+QHh7CRbqnBQIlvIBxKpqI4t9TwgE2wEAxGQ3lA1DAMK7"
    "NnGILYUAQt5tZ7npGECEDx9ZbUsIEDJQHGLjUoCQTfay39oYIMLUBrLd/Bwgwiac2R2PABBx8otsDlAB"
    "iPhwqD5iCSAQQKC8geAg1zxDY7CDXDnqOT8ggh71zGHwx/AOYofBl7nU74FhcVynlLpQ41G+BYz0tRax"
    "Few+XmJIOHiE7bNBzDt8g8LwYLM1E8o1AQUwTEJB+MgjTJhYSUy5c4seLKw14jnDCjCsK17hNdJ6g3br"
    "vFGEEEIIIYQQQgghhBDSpT8iopze2R+TYwAAAABJRU5ErkJggg==";

}  // namespace tarvo::toolscreens
